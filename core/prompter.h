// SPDX-License-Identifier: GPL-3.0-or-later
// The two seams between the shared procedures and the windows.
//
// Prompter: every message box and question of the program, the first-run
// dialog, and handing an address to the system.  The application implements
// it with real windows; tests implement it with scripted answers and keep
// every text shown and every address opened.  A ledger that is given none
// has QuietPrompter, so a prompter is always there.
//
// MainView: the controls of the main window that the shared procedures fill
// (day box, day list, totals, caption, remark box).  The default methods do
// nothing so that the core runs without any window.
#pragma once

#include <QString>
#include <QStringList>

namespace pinora {

enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Icon { None, Information, Exclamation, Stop };
enum class Answer { Ok, Yes, No, Cancel };

struct MergeOffer; // rowmerge.h

class Prompter {
public:
    virtual ~Prompter() = default;
    // A message box titled ピノラ.  Closing it without a choice answers
    // Cancel for Yes/No/Cancel, No for Yes/No and Ok for Ok.
    // Enter answers Yes (Ok).
    virtual Answer Ask(const QString &text, Buttons buttons, Icon icon) = 0;
    // The same with the button that Enter answers chosen: No for a question
    // whose Yes would replace something that cannot be had back.
    virtual Answer AskDefault(const QString &text, Buttons buttons, Icon icon, Answer defaultButton)
    {
        (void)defaultButton;
        return Ask(text, buttons, icon);
    }
    // A Yes/No/Cancel question whose three buttons carry captions of their
    // own, given in that order (captions[0] answers Yes).
    virtual Answer AskCaptions(const QString &text, Icon icon, const QStringList &captions, Answer defaultButton)
    {
        (void)captions;
        return AskDefault(text, Buttons::YesNoCancel, icon, defaultButton);
    }
    // The window 「別の版の取り込み」: checked holds one flag for each row
    // the other version has beyond the month (offer.merge.onlyOther), set as
    // offered, and comes back as the user left them.  True for 取り込み,
    // false for キャンセル or closing it.
    virtual bool ChooseMergeRows(const MergeOffer &offer, QVector<bool> &checked)
    {
        (void)offer;
        (void)checked;
        return false;
    }
    // The first-run dialog: returns the chosen month start day, 1..31.
    virtual int ChooseStartDay() = 0;
    // Hands an address (a web page, a mailto: address) to the system's web
    // browser or mail program.  False when nothing took it; a failure shows
    // nothing.
    virtual bool OpenAddress(const QString &url)
    {
        (void)url;
        return false;
    }
};

// Shows nothing: every box answers as closing it without a choice would,
// the first-run dialog chooses day 1 and no address is opened.
class QuietPrompter : public Prompter {
public:
    Answer Ask(const QString &text, Buttons buttons, Icon icon) override
    {
        (void)text;
        (void)icon;
        switch (buttons) {
        case Buttons::Ok: return Answer::Ok;
        case Buttons::YesNo: return Answer::No;
        case Buttons::YesNoCancel: return Answer::Cancel;
        }
        return Answer::Ok;
    }
    int ChooseStartDay() override { return 1; }

    // The one every ledger starts with.
    static Prompter *Shared()
    {
        static QuietPrompter quiet;
        return &quiet;
    }
};

// What DayListPrint shows: the caption, the day's lines and the two totals.
struct DayView {
    QString caption;
    QStringList lines;
    QString dayLine;
    QString monthLine;
    bool monthNegative = false;
    qint64 dayTotal = 0; // the amounts of the two totals lines
    qint64 monthTotal = 0;
};

class MainView {
public:
    virtual ~MainView() = default;
    // Replace the day box items by labels and select index selected (-1: none).
    virtual void SetDayBox(const QStringList &labels, int selected)
    {
        (void)labels;
        (void)selected;
    }
    virtual void ShowDay(const DayView &view) { (void)view; }
    // True when ShowDay makes the day's lines itself from DayListMap, so
    // that DayView carries none.
    virtual bool MakesDayLines() const { return false; }
    virtual void RemarkBoxAdd(const QString &remark) { (void)remark; }
    // The same for many remarks at once (a month being read).
    virtual void RemarkBoxAddMany(const QStringList &remarks)
    {
        for (const QString &r : remarks)
            RemarkBoxAdd(r);
    }
    virtual void RemarkBoxClear() {}
    // Select kind 支出 and the first expense class again (after a settings edit).
    virtual void ResetInputRow() {}
    // Shows where a change of the rows is to be seen (an undo or redo from
    // another window): day > 0 that day with the row at table index selected
    // (-1: none), day 0 the plan list with that plan row selected; day -1
    // nothing.
    virtual void ShowRows(int day, int index)
    {
        (void)day;
        (void)index;
    }
};

} // namespace pinora
