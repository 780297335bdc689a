#pragma once
// The DTMF window's rules are the rule book's (lists, codes, auto-dial
// numbers): every door that changes a DTMF setting uses the same ones.

#include "rules/settingsrules.h"
