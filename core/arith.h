// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-number arithmetic shared by the plan and the graph.
#pragma once

#include <QtGlobal>

namespace pinora {

// a / d rounded toward minus infinity (d != 0): -1001 / 2 gives -501.
constexpr qint64 FloorDiv(qint64 a, qint64 d)
{
    // Exact in whole numbers; C++ division truncates toward zero.
    qint64 q = a / d;
    if (a % d != 0 && ((a < 0) != (d < 0)))
        --q;
    return q;
}

} // namespace pinora
