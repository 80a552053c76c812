// The input row's rules: remarks per class, the amount box and adding an entry.
#pragma once

#include "ledger.h"

namespace pinora {

// Adds remark to the remark list of its class when the class exists, the
// remark is not empty and not there yet; also to the main window's remark box.
void RemarkRegister(Ledger &L, const QString &IorE, const QString &Clas, const QString &Remarks);

} // namespace pinora
