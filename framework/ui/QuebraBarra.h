#pragma once

class QVBoxLayout;

namespace nEditores
{
// The widest a bar of buttons may grow: the widest window the smallest screen (1024 wide) holds, less the window's
// margins.
constexpr int LarguraMaximaBarra = 1000;

// Lays the buttons of a bar out again in rows of `linhas`: each row takes the buttons, in their order, that fit in
// `limite` pixels, ends in a stretch so its buttons stay to the left, and the next button opens a new row. The rows
// already in `linhas` (horizontal layouts holding the buttons) are taken apart first, so the bar can be laid out
// again whenever a button is shown or hidden. A hidden button takes no room unless `contarOcultos` (for a bar laid
// out once whose buttons may be shown later).
void QuebrarBarra(QVBoxLayout &linhas, int limite, bool contarOcultos = false);
} // namespace nEditores
