#pragma once
// The factory test-data block and its .ted side files.

#include "model/record.h"

#include <QString>

#include <array>

namespace lx {

struct AppState;
using TestDataRec = std::array<Byte, 16>;

// Factory mode is on when the trimmed text of the marker file's first 128 bytes
// hashes (SHA-256) to the "FactoryKeySha256" setting of "mysetup.ini".
void CheckFactoryMode(AppState &s);

bool ReadTedFile(const QString &path, TestDataRec &block);
bool WriteTedFile(const QString &path, const TestDataRec &block);
QString TedPathFor(const QString &datPath);  // empty when the path is too short
void LoadTestData(AppState &s, const QString &datPath);
void SaveTestData(AppState &s, const QString &datPath);

} // namespace lx
