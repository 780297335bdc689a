#pragma once

namespace lx {

class FrmMain;

// Makes every child window and dialog of the tool available to the main
// window's menus and tree. Call before FrmMain::load(), which opens the
// channel table.
void registerAllWindows(FrmMain &main);

} // namespace lx
