#pragma once
// The main window's pictograms, drawn at run time: no icon artwork ships with
// the program and none may be assumed in the desktop's theme.

#include <QIcon>
#include <QString>

namespace lx {

// Keys of the main toolbar ("NewFile", "CHCut", ...), plus "Radio" and "Page"
// for the navigation tree and "Close" for the panel's small toolbar.
QIcon toolIcon(const QString &key);

} // namespace lx
