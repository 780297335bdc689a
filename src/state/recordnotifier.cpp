#include "state/recordnotifier.h"
