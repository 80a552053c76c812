#include "entryinput.h"

#include "prompter.h"

namespace pinora {

void RemarkRegister(Ledger &L, const QString &IorE, const QString &Clas, const QString &Remarks)
{
    QVector<ClassItem> &classes = L.ClassesFor(IorE);
    for (ClassItem &c : classes) {
        if (c.Name != Clas)
            continue;
        if (Remarks.isEmpty() || c.RemarkList.contains(Remarks))
            return;
        c.RemarkList.append(Remarks);
        if (L.view)
            L.view->RemarkBoxAdd(Remarks);
        return;
    }
}

} // namespace pinora
