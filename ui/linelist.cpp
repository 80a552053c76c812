#include "ui/linelist.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QItemSelectionModel>
#include <QListView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <memory>

namespace ui {

namespace {

// A QListView (so that it reads as a list to assistive tools, and keeps the
// list view's look, mouse, wheel and drop handling) whose geometry is worked
// out from the row height alone instead of QListView's layout, which walks
// every row.  The row size is that of the last row, as QListView takes it
// with uniform item sizes: every line is one line of the same font.
class LineListView : public QListView {
public:
    explicit LineListView(QWidget *parent) : QListView(parent) {}

    QRect visualRect(const QModelIndex &index) const override
    {
        if (!isOurs(index))
            return QRect();
        const int h = rowHeight();
        const QRect rect(0, index.row() * h, rowWidth(), h);
        return rect.translated(-horizontalOffset(), -verticalOffset());
    }

    QModelIndex indexAt(const QPoint &p) const override
    {
        const int h = rowHeight();
        const int y = p.y() + verticalOffset();
        if (h <= 0 || y < 0 || y / h >= rows())
            return QModelIndex();
        const QModelIndex index = model()->index(y / h, modelColumn(), rootIndex());
        return visualRect(index).contains(p) ? index : QModelIndex();
    }

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override
    {
        const QRect rect = visualRect(index);
        if (!rect.isValid())
            return;
        const QRect area = viewport()->rect();
        if (hint == EnsureVisible && area.contains(rect)) {
            viewport()->update(rect);
            return;
        }
        const bool above = hint == EnsureVisible && rect.top() < area.top();
        const bool below = hint == EnsureVisible && rect.bottom() > area.bottom();
        if (above)
            hint = PositionAtTop;
        else if (below)
            hint = PositionAtBottom;
        if (hint == EnsureVisible)
            return;
        QScrollBar *bar = verticalScrollBar();
        if (verticalScrollMode() == ScrollPerItem) {
            // The bar counts rows: its value is the row at the top.
            const int r = index.row();
            const int page = rowsPerPage();
            bar->setValue(hint == PositionAtTop ? r : hint == PositionAtBottom ? r - page + 1 : r - page / 2);
        } else {
            const int v = bar->value();
            bar->setValue(hint == PositionAtTop      ? v + rect.top()
                          : hint == PositionAtBottom ? v + qMin(rect.top(), rect.bottom() - area.height() + 1)
                                                     : v + rect.top() - (area.height() - rect.height()) / 2);
        }
    }

    // The only layout there is: the row size again (the last line may have
    // changed, or the font), then the scroll bars.
    void doItemsLayout() override
    {
        m_item = QSize();
        QAbstractItemView::doItemsLayout();
    }

protected:
    int horizontalOffset() const override
    {
        const QScrollBar *bar = horizontalScrollBar();
        return isRightToLeft() ? bar->maximum() - bar->value() : bar->value();
    }

    int verticalOffset() const override
    {
        const int v = verticalScrollBar()->value();
        return verticalScrollMode() == ScrollPerItem ? v * rowHeight() : v;
    }

    void scrollContentsBy(int dx, int dy) override
    {
        if (verticalScrollMode() == ScrollPerItem)
            dy *= rowHeight();
        viewport()->scroll(isRightToLeft() ? -dx : dx, dy);
    }

    void updateGeometries() override
    {
        QScrollBar *hbar = horizontalScrollBar();
        QScrollBar *vbar = verticalScrollBar();
        const int n = rows();
        if (geometry().isEmpty() || n <= 0 || model()->columnCount(rootIndex()) <= 0) {
            hbar->setRange(0, 0);
            vbar->setRange(0, 0);
        } else {
            const int h = rowHeight();
            const int width = itemSize().width();
            const int height = int(qMin<qint64>(qint64(n) * h, INT_MAX));
            // The room without scroll bars, and whether each bar is wanted
            // there, as QListView decides it: with both bars as needed, a bar
            // that its contents do not need is not kept on by the other one.
            const QSize room = contentsRect().marginsRemoved(viewportMargins()).size();
            const bool bothAsNeeded = horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded
                                      && verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
            const bool hWants = width > room.width() - (height > room.height() ? vbar->width() : 0);
            const bool vWants = height > room.height() - (width > room.width() ? hbar->height() : 0);
            hbar->setSingleStep(h);
            hbar->setPageStep(viewport()->width());
            hbar->setRange(0, bothAsNeeded && !hWants ? 0 : width - viewport()->width());
            if (verticalScrollMode() == ScrollPerItem) {
                // (With every row in sight, a page is every row and one more,
                // as in QListView.)
                const bool all = height <= viewport()->height();
                const int page = all ? n + 1 : rowsPerPage();
                vbar->setSingleStep(1);
                vbar->setPageStep(page);
                vbar->setRange(0, all ? 0 : n - page);
            } else {
                vbar->setSingleStep(h);
                vbar->setPageStep(viewport()->height());
                vbar->setRange(0, bothAsNeeded && !vWants ? 0 : height - viewport()->height());
            }
        }
        QAbstractItemView::updateGeometries();
        // The scroll bars shown or hidden now, not at the next turn of the
        // event loop: the rows are painted once, into the final viewport.
        setViewportMargins(viewportMargins());
    }

    void paintEvent(QPaintEvent *e) override
    {
        const int n = rows();
        const int h = rowHeight();
        if (n <= 0 || h <= 0)
            return;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        QPainter painter(viewport());
        const int offset = verticalOffset();
        const int first = qMax(0, (e->rect().top() + offset) / h);
        const int last = qMin(n - 1, (e->rect().bottom() + offset) / h);
        const QModelIndex current = currentIndex();
        const QModelIndex hover
            = viewport()->underMouse() ? indexAt(viewport()->mapFromGlobal(QCursor::pos())) : QModelIndex();
        const QItemSelectionModel *selections = selectionModel();
        const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
        const QStyle::State state = option.state;
        const bool enabled = (state & QStyle::State_Enabled) != 0;
        for (int r = first; r <= last; ++r) {
            const QModelIndex index = model()->index(r, modelColumn(), rootIndex());
            option.rect = visualRect(index);
            option.state = state;
            if (selections && selections->isSelected(index))
                option.state |= QStyle::State_Selected;
            if (enabled) {
                const bool on = (model()->flags(index) & Qt::ItemIsEnabled) != 0;
                if (!on)
                    option.state &= ~QStyle::State_Enabled;
                option.palette.setCurrentColorGroup(on ? QPalette::Normal : QPalette::Disabled);
            }
            if (focus && index == current) {
                option.state |= QStyle::State_HasFocus;
                if (this->state() == EditingState)
                    option.state |= QStyle::State_Editing;
            }
            option.state.setFlag(QStyle::State_MouseOver, index == hover);
            if (alternatingRowColors()) {
                option.features.setFlag(QStyleOptionViewItem::Alternate, (r & 1) != 0);
                const QStyle::State keep = option.state;
                option.state &= ~QStyle::State_Selected;
                style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
                option.state = keep;
            }
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
    }

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers) override
    {
        const int n = rows();
        if (n <= 0)
            return QModelIndex();
        const QModelIndex current = currentIndex();
        if (!current.isValid())
            return model()->index(0, modelColumn(), rootIndex());
        const int r = current.row();
        // A page moves by the rows in sight less one, so that the row left
        // stays in sight, as in QListView.
        const int page = qMax(1, rowsPerPage() - 1);
        int to = r;
        switch (action) {
        case MoveUp:
        case MovePrevious: to = r - 1; break;
        case MoveDown:
        case MoveNext: to = r + 1; break;
        case MovePageUp: to = r - page; break;
        case MovePageDown: to = r + page; break;
        case MoveHome: to = 0; break;
        case MoveEnd: to = n - 1; break;
        case MoveLeft:
        case MoveRight: break; // one column: nothing beside
        }
        return model()->index(std::clamp(to, 0, n - 1), modelColumn(), rootIndex());
    }

    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override
    {
        if (!selectionModel())
            return;
        // The rows the rectangle touches.
        const int h = rowHeight();
        const int offset = verticalOffset();
        QItemSelection selection;
        if (h > 0 && rows() > 0) {
            const int top = qMax(rect.top() + offset, 0);
            const int bottom = int(qMin<qint64>(rect.bottom() + offset, qint64(rows()) * h - 1));
            if (top <= bottom)
                selection.select(model()->index(top / h, modelColumn(), rootIndex()),
                                 model()->index(bottom / h, modelColumn(), rootIndex()));
        }
        selectionModel()->select(selection, command);
    }

    QRegion visualRegionForSelection(const QItemSelection &selection) const override
    {
        QRegion region;
        const QRect area = viewport()->rect();
        for (const QItemSelectionRange &range : selection) {
            if (!range.isValid() || range.parent() != rootIndex())
                continue;
            const QModelIndex top = model()->index(range.top(), modelColumn(), rootIndex());
            const QModelIndex bottom = model()->index(range.bottom(), modelColumn(), rootIndex());
            const QRect rect = QRect(visualRect(top).topLeft(), visualRect(bottom).bottomRight()) & area;
            if (!rect.isEmpty())
                region += rect;
        }
        return region;
    }

    // What QListView tells assistive tools, by row (QListView finds the row
    // through its own layout, which this view does not make).
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        QAbstractItemView::currentChanged(current, previous);
        if (QAccessible::isActive() && current.isValid() && hasFocus()) {
            QAccessibleEvent event(this, QAccessible::Focus);
            event.setChild(current.row());
            QAccessible::updateAccessibility(&event);
        }
    }

    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override
    {
        if (QAccessible::isActive()) {
            const QModelIndex added = selected.indexes().value(0);
            if (added.isValid()) {
                QAccessibleEvent event(this, QAccessible::SelectionAdd);
                event.setChild(added.row());
                QAccessible::updateAccessibility(&event);
            }
            const QModelIndex removed = deselected.indexes().value(0);
            if (removed.isValid()) {
                QAccessibleEvent event(this, QAccessible::SelectionRemove);
                event.setChild(removed.row());
                QAccessible::updateAccessibility(&event);
            }
        }
        QAbstractItemView::selectionChanged(selected, deselected);
    }

private:
    int rows() const { return model() ? model()->rowCount(rootIndex()) : 0; }

    bool isOurs(const QModelIndex &index) const
    {
        return index.isValid() && index.model() == model() && index.parent() == rootIndex()
               && index.column() == modelColumn() && index.row() < rows();
    }

    // The size of the last row, measured once per layout.
    QSize itemSize() const
    {
        if (!m_item.isValid() && rows() > 0) {
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            const QModelIndex sample = model()->index(rows() - 1, modelColumn(), rootIndex());
            const QAbstractItemDelegate *delegate = itemDelegateForIndex(sample);
            m_item = delegate ? delegate->sizeHint(option, sample) : QSize();
        }
        return m_item;
    }
    int rowHeight() const { return qMax(1, itemSize().height()); }
    // Each row as wide as the viewport, or as the line where that is wider.
    int rowWidth() const { return qMax(itemSize().width(), viewport()->width()); }
    int rowsPerPage() const { return qMax(1, viewport()->height() / rowHeight()); }

    mutable QSize m_item;
};

// Paints a line as QStyledItemDelegate does, in one text layout instead of
// the style's several, and keeps the layouts of the lines last painted, so
// that a repaint (the focus coming in, a row selected, a scroll back) draws
// the glyphs without shaping the text again.  An item the style would lay
// out otherwise (an icon, a check box, wrapped or elided text, selection
// drawn behind the text only) is left to the style.
class LineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *widget = opt.widget;
        const QStyle *style = widget ? widget->style() : QApplication::style();
        const QTextLayout *text = plainLine(opt, style);
        if (!text) {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            return;
        }
        // The background and selection as the style draws them, without
        // the text and the focus frame, which come on top in that order.
        QStyleOptionViewItem back = opt;
        back.text.clear();
        back.state &= ~QStyle::State_HasFocus;
        style->drawControl(QStyle::CE_ItemViewItem, &back, painter, widget);

        painter->save();
        painter->setClipRect(opt.rect);
        QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->setPen(
            opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect area = textArea(opt, style);
        const QRect place
            = QStyle::alignedRect(opt.direction, opt.displayAlignment, text->boundingRect().size().toSize(), area);
        text->draw(painter, place.topLeft());
        if (opt.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(opt);
            back.state = opt.state;
            focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &back, widget);
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            const QPalette::ColorGroup on = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            focus.backgroundColor
                = opt.palette.color(on, opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
        painter->restore();
    }

private:
    // Where the style puts the text of an item without icon or check box:
    // the item less the focus frame's margin on either side.
    static QRect textArea(const QStyleOptionViewItem &opt, const QStyle *style)
    {
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
        return opt.rect.adjusted(margin, 0, -margin, 0);
    }

    // The laid-out text of an item that this delegate paints itself, or
    // null for one left to the style.
    const QTextLayout *plainLine(const QStyleOptionViewItem &opt, const QStyle *style) const
    {
        const auto others = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
                            | QStyleOptionViewItem::WrapText;
        if ((opt.features & others) || !opt.showDecorationSelected || (opt.state & QStyle::State_Editing)
            || opt.text.isEmpty())
            return nullptr;
        const QRect area = textArea(opt, style);
        QTextOption how;
        how.setWrapMode(QTextOption::ManualWrap);
        how.setTextDirection(opt.direction);
        how.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
        // The layouts hold for one font, width and alignment; a few hundred
        // lines are kept, far more than are ever in sight.
        if (opt.font != m_font || area.width() != m_width || how.alignment() != m_how.alignment()
            || how.textDirection() != m_how.textDirection() || m_layouts.size() >= 256) {
            m_layouts.clear();
            m_font = opt.font;
            m_width = area.width();
            m_how = how;
        }
        std::shared_ptr<QTextLayout> &layout = m_layouts[opt.text];
        if (!layout) {
            layout = std::make_shared<QTextLayout>(opt.text, opt.font);
            layout->setTextOption(how);
            layout->setCacheEnabled(true);
            layout->beginLayout();
            QTextLine line = layout->createLine();
            line.setLineWidth(area.width());
            line.setPosition(QPointF(0, 0));
            layout->endLayout();
        }
        // A line wider than the item is elided, by the style.
        if (layout->lineCount() != 1 || layout->lineAt(0).naturalTextWidth() > area.width())
            return nullptr;
        return layout.get();
    }

    mutable QHash<QString, std::shared_ptr<QTextLayout>> m_layouts;
    mutable QFont m_font;
    mutable int m_width = -1;
    mutable QTextOption m_how;
};

} // namespace

LineListModel::LineListModel(QObject *parent) : QAbstractListModel(parent) {}

void LineListModel::SetLines(const QStringList &lines)
{
    beginResetModel();
    m_lines = lines;
    m_table = {};
    m_rows = {};
    m_lineOf = nullptr;
    endResetModel();
}

void LineListModel::SetRows(const QVector<pinora::Entry> &table, const QVector<int> &rows, LineOf lineOf)
{
    beginResetModel();
    m_lines = {};
    m_table = table;
    m_rows = rows;
    m_lineOf = lineOf;
    endResetModel();
}

void LineListModel::Clear()
{
    SetLines({});
}

int LineListModel::Count() const
{
    return int(m_lineOf ? m_rows.size() : m_lines.size());
}

QString LineListModel::Line(int r) const
{
    if (r < 0 || r >= Count())
        return QString();
    if (!m_lineOf)
        return m_lines.at(r);
    const int i = m_rows.at(r);
    return i >= 0 && i < m_table.size() ? m_lineOf(m_table.at(i)) : QString();
}

void LineListModel::MoveLine(int from, int to)
{
    const int n = Count();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    // beginMoveRows names the row before which the line lands.
    if (!beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to))
        return;
    if (m_lineOf)
        m_rows.move(from, to);
    else
        m_lines.move(from, to);
    endMoveRows();
}

void LineListModel::RemoveLine(int r)
{
    if (r < 0 || r >= Count())
        return;
    beginRemoveRows(QModelIndex(), r, r);
    if (m_lineOf)
        m_rows.remove(r);
    else
        m_lines.removeAt(r);
    endRemoveRows();
}

QModelIndex LineListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0 || row >= Count() || parent.isValid())
        return QModelIndex();
    return createIndex(row, 0);
}

int LineListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Count();
}

QVariant LineListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() != 0)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == Qt::EditRole)
        return Line(index.row());
    return QVariant();
}

Qt::ItemFlags LineListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QListView *NewLineList(QWidget *parent)
{
    auto *list = new LineListView(parent);
    list->setObjectName(QStringLiteral("lstPrint"));
    list->setModel(new LineListModel(list));
    list->setItemDelegate(new LineDelegate(list));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every line is one line of the same font (QListView's own size hint
    // counts on it too).
    list->setUniformItemSizes(true);
    return list;
}

LineListModel *LinesOf(const QListView *list)
{
    return qobject_cast<LineListModel *>(list->model());
}

int SelectedRow(const QListView *list)
{
    const QModelIndex cur = list->currentIndex();
    if (!cur.isValid() || !list->selectionModel()->isSelected(cur))
        return -1;
    return cur.row();
}

void SetCurrentRow(QListView *list, int r)
{
    const QModelIndex index = list->model()->index(r, 0);
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

} // namespace ui
