// SPDX-License-Identifier: GPL-3.0-or-later
#include "explore/CriteriaDialog.h"
#include "ui/ElementData.h"
#include "ui/ElementFamily.h"

#include "ui/Guard.h"
#include "ui/Selection.h"
#include "widgets/AnsiText.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

// Lets the user choose elements through a list of conditions, each a row with a property, an
// operator and a typed value. Edits lead to Update, which reads the rows, checks the values and,
// when all are good, filters the dialog's own table_; valid_, filter_ and matching_ keep the
// outcome. accept runs Update once more and writes to the shared selection_ only if everything
// reads, so cancelling leaves it as it was. selection_ is held by reference and must outlive the
// dialog. The table is opened, and the fixed widgets are made, before the first AddRow and Update,
// which use them.
TCriteriaDialog::TCriteriaDialog(const TElementData& data, TElementSelection& selection, QWidget* parent)
    : QDialog(parent), selection_(selection)
{
    setObjectName(QStringLiteral("CriteriaDialog"));
    setWindowTitle(QStringLiteral("Sélection par critères"));
    setAccessibleName(windowTitle());
    setModal(true);
    // With the family and the block, so that a condition on them is one
    // more condition of the filter.
    OpenClassifiedTable(data, table_);

    auto* help = new QLabel(
        QStringLiteral("Les éléments sans valeur pour une propriété ne remplissent pas ses conditions."), this);
    help->setWordWrap(true);

    rowsLayout_ = new QVBoxLayout;
    // Column titles; their mnemonics lead to the first condition's fields.
    auto* titles = new QHBoxLayout;
    propertyTitle_ = new QLabel(QStringLiteral("&Propriété"), this);
    opTitle_ = new QLabel(QStringLiteral("&Opérateur"), this);
    valueTitle_ = new QLabel(QStringLiteral("&Valeur"), this);
    titles->addWidget(propertyTitle_, 3);
    titles->addWidget(opTitle_, 1);
    titles->addWidget(valueTitle_, 2);
    // Stands in for the "Retirer" button at the end of each row, so that the titles, with the same
    // 3:1:2 stretch, sit roughly above their fields.
    titles->addSpacing(80);
    add_ = new QPushButton(QStringLiteral("Ajouter une &condition"), this);
    add_->setObjectName(QStringLiteral("CriteriaAdd"));
    // Keeps the button from becoming the default one when it has the focus, which would take the
    // Enter key from "Appliquer".
    add_->setAutoDefault(false);
    // AddRow does not call Update itself, so the new, still empty condition is taken into account
    // here. The button is disabled at kMaxConditions, so the last row is the one just added.
    connect(add_, &QPushButton::clicked, this, GuardedSlot([this] {
                AddRow();
                rows_.back().property->setFocus();
                Update();
            }));

    join_ = new QComboBox(this);
    join_->setObjectName(QStringLiteral("CriteriaJoin"));
    // The order counts: AnyOf and SetAnyOf take index 1 as "ou".
    join_->addItem(QStringLiteral("et (toutes les conditions)"));
    join_->addItem(QStringLiteral("ou (au moins une condition)"));
    join_->setAccessibleName(QStringLiteral("Joindre les conditions par"));
    auto* joinLabel = new QLabel(QStringLiteral("&Joindre par :"), this);
    joinLabel->setBuddy(join_);
    // Connected after the items are in: adding the first one changes the current index, and Update
    // would then run before expression_ and count_ exist.
    connect(join_, &QComboBox::currentIndexChanged, this, GuardedSlot([this] { Update(); }));

    expression_ = new QLineEdit(this);
    expression_->setObjectName(QStringLiteral("CriteriaExpression"));
    expression_->setReadOnly(true);
    expression_->setAccessibleName(QStringLiteral("Expression du filtre"));
    auto* expressionLabel = new QLabel(QStringLiteral("E&xpression du filtre :"), this);
    expressionLabel->setBuddy(expression_);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("CriteriaCount"));
    count_->setAccessibleName(QStringLiteral("Nombre d'éléments choisis"));

    auto* buttons = new QDialogButtonBox(this);
    apply_ = buttons->addButton(QStringLiteral("&Appliquer"), QDialogButtonBox::AcceptRole);
    apply_->setObjectName(QStringLiteral("CriteriaApply"));
    apply_->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("A&nnuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CriteriaCancel"));
    // Goes to this class's accept, which may refuse and leave the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, GuardedSlot([this] { accept(); }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* joinRow = new QHBoxLayout;
    joinRow->addWidget(joinLabel);
    joinRow->addWidget(join_);
    joinRow->addStretch();
    joinRow->addWidget(add_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(help);
    layout->addLayout(titles);
    layout->addLayout(rowsLayout_);
    layout->addLayout(joinRow);
    layout->addWidget(expressionLabel);
    layout->addWidget(expression_);
    layout->addWidget(count_);
    layout->addWidget(buttons);

    // Has to come after the widgets above: through Renumber it sets the tab order over join_,
    // add_, expression_ and apply_, and the buddies of the titles.
    AddRow();
    Update();
    // The height is asked for once the first row is in place, so that it is counted.
    resize(640, sizeHint().height());
}

// Adds an empty condition, or does nothing once kMaxConditions is reached. The row's fields are
// children of row.box, so deleting the box deletes them all. The caller must call Update
// afterwards.
void TCriteriaDialog::AddRow()
{
    if (static_cast<int>(rows_.size()) >= kMaxConditions) return;
    TRow row;
    row.box = new QWidget(this);
    auto* h = new QHBoxLayout(row.box);
    h->setContentsMargins(0, 0, 0, 0);
    row.property = new QComboBox(row.box);
    // Filled in the order of CriterionProperties, so the box's current index can be used directly
    // as TCriterion::property.
    for (const TCriterionProperty& p : CriterionProperties()) row.property->addItem(QString::fromUtf8(p.label));
    // A position in the catalogue's order: it has to be changed if properties are inserted before
    // it.
    row.property->setCurrentIndex(6); // the melting point, a usual first question
    row.op = new QComboBox(row.box);
    row.value = new QLineEdit(row.box);
    row.value->setPlaceholderText(QStringLiteral("valeur"));
    // The filter keeps the first 256 characters of a literal: a longer
    // text would lose its end (and a "contient" its closing *).
    row.value->setMaxLength(200);
    row.error = new QLabel(row.box);
    QPalette red = row.error->palette();
    red.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    row.error->setPalette(red);
    row.error->setWordWrap(true);
    // The message wraps within the width the fields give it: its own width
    // (a long word in it) never widens the dialog.
    QSizePolicy wrapping = row.error->sizePolicy(); // keeps the height for width of the wrap
    wrapping.setHorizontalPolicy(QSizePolicy::Ignored);
    row.error->setSizePolicy(wrapping);
    row.remove = new QPushButton(QStringLiteral("&Retirer"), row.box);
    row.remove->setAutoDefault(false);
    auto* fields = new QHBoxLayout;
    fields->addWidget(row.property, 3);
    fields->addWidget(row.op, 1);
    fields->addWidget(row.value, 2);
    fields->addWidget(row.remove);
    auto* v = new QVBoxLayout;
    v->addLayout(fields);
    v->addWidget(row.error);
    h->addLayout(v);
    rowsLayout_->addWidget(row.box);
    // TRow is copied into the vector, but it holds pointers, so the copy and the local `row` name
    // the same widgets.
    rows_.push_back(row);
    FillOperators(rows_.back());

    // The slots capture the box and look the row up by it. A reference or an index into rows_
    // would go stale as soon as a row is added or removed.
    QWidget* box = row.box;
    QComboBox* property = row.property;
    connect(property, &QComboBox::currentIndexChanged, this, GuardedSlot([this, box] {
                for (TRow& r : rows_)
                    if (r.box == box) FillOperators(r);
                Update();
            }));
    connect(row.op, &QComboBox::currentIndexChanged, this, GuardedSlot([this] { Update(); }));
    connect(row.value, &QLineEdit::textChanged, this, GuardedSlot([this] { Update(); }));
    connect(row.remove, &QPushButton::clicked, this, GuardedSlot([this, box] { RemoveRow(box); }));
    Renumber();
}

// The last remaining row cannot be removed, so rows_ is never empty once the dialog is built, and
// calls to rows_.back() can rely on that.
void TCriteriaDialog::RemoveRow(QWidget* box)
{
    if (rows_.size() <= 1) return;
    const auto it = std::find_if(rows_.begin(), rows_.end(), [box](const TRow& r) { return r.box == box; });
    if (it == rows_.end()) return;
    // Asked before the box is hidden, because hiding moves the focus elsewhere.
    const bool hadFocus = box->isAncestorOf(focusWidget());
    rows_.erase(it);
    box->hide();
    // The call comes from the click of a button inside this very box, so the deletion waits until
    // control is back in the event loop. Until then the box is hidden and no longer in rows_.
    box->deleteLater();
    Renumber();
    if (hadFocus) rows_.back().value->setFocus();
    Update();
}

// Rebuilds the operator list for the row's property and keeps the chosen operator if it is still
// on offer. Going from a number to a text, "≠" stays while "<" falls back to "=".
void TCriteriaDialog::FillOperators(TRow& row)
{
    const int index = row.property->currentIndex();
    const auto& properties = CriterionProperties();
    if (index < 0 || index >= static_cast<int>(properties.size())) return;
    const QVariant was = row.op->currentData();
    // Clearing and refilling would otherwise fire currentIndexChanged and run Update on a
    // half-filled list. With the signals blocked, the caller has to run Update itself.
    QSignalBlocker block(row.op);
    row.op->clear();
    for (TCriterionOp op : OperatorsFor(properties[static_cast<std::size_t>(index)]))
        row.op->addItem(OperatorText(op), static_cast<int>(op));
    const int keep = row.op->findData(was);
    row.op->setCurrentIndex(keep >= 0 ? keep : 0);
    // The family and the block take one of a few names: the field offers
    // them as it is typed in.
    const std::string_view field = properties[static_cast<std::size_t>(index)].field;
    QStringList names;
    if (field == kFamilyField)
        for (int f = 0; f < kFamilyCount; ++f) names << FamilyName(static_cast<TFamily>(f));
    if (field == kBlockField)
        for (int b = 0; b < kBlockCount; ++b) names << BlockName(static_cast<TBlock>(b));
    if (names.isEmpty()) {
        // Takes away the names offered for a former property, which would make no sense for this
        // one.
        row.value->setCompleter(nullptr);
    } else {
        auto* completer = new QCompleter(names, row.value);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        // Shows the complete short list whatever has been typed. The names are only suggestions:
        // other text is still accepted, as "contient" needs.
        completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        row.value->setCompleter(completer);
    }
}

// Must run after every change to rows_, because names, tab order, buddies and enabled buttons all
// depend on the rows' positions. When row 2 of 3 goes, the old row 3 becomes "CriteriaProperty2"
// and so on.
void TCriteriaDialog::Renumber()
{
    // Names for screen readers and the tab order: condition by condition,
    // then the join, "Ajouter", the expression and the buttons.
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const TRow& r = rows_[i];
        const QString n = QString::number(static_cast<int>(i) + 1);
        r.property->setObjectName(QStringLiteral("CriteriaProperty") + n);
        r.op->setObjectName(QStringLiteral("CriteriaOperator") + n);
        r.value->setObjectName(QStringLiteral("CriteriaValue") + n);
        r.error->setObjectName(QStringLiteral("CriteriaError") + n);
        r.property->setAccessibleName(QStringLiteral("Propriété de la condition %1").arg(n));
        r.op->setAccessibleName(QStringLiteral("Opérateur de la condition %1").arg(n));
        r.value->setAccessibleName(QStringLiteral("Valeur de la condition %1").arg(n));
        r.remove->setAccessibleName(QStringLiteral("Retirer la condition %1").arg(n));
        // Mirrors the test in RemoveRow, which would ignore the click on a single row.
        r.remove->setEnabled(rows_.size() > 1);
        for (QWidget* w : {static_cast<QWidget*>(r.property), static_cast<QWidget*>(r.op),
                           static_cast<QWidget*>(r.value), static_cast<QWidget*>(r.remove)}) {
            // setTabOrder links two widgets at a time, so each is chained to the one before it,
            // across rows too.
            if (previous) setTabOrder(previous, w);
            previous = w;
        }
    }
    if (previous) {
        setTabOrder(previous, join_);
        setTabOrder(join_, add_);
        setTabOrder(add_, expression_);
        setTabOrder(expression_, apply_);
    }
    if (!rows_.empty()) {
        // Set again each time, since the first row may have been removed along with the fields the
        // titles pointed to.
        propertyTitle_->setBuddy(rows_.front().property);
        opTitle_->setBuddy(rows_.front().op);
        valueTitle_->setBuddy(rows_.front().value);
    }
    add_->setEnabled(static_cast<int>(rows_.size()) < kMaxConditions);
}

// Gives one entry per row, faulty values included; the functions that take the list leave those
// out themselves.
std::vector<TCriterion> TCriteriaDialog::Criteria() const
{
    std::vector<TCriterion> criteria;
    for (const TRow& r : rows_)
        criteria.push_back(
            {r.property->currentIndex(), static_cast<TCriterionOp>(r.op->currentData().toInt()), r.value->text()});
    return criteria;
}

bool TCriteriaDialog::AnyOf() const
{
    return join_->currentIndex() == 1;
}

void TCriteriaDialog::SetAnyOf(bool anyOf)
{
    join_->setCurrentIndex(anyOf ? 1 : 0);
}

// Fills condition `i`, counted from 0, adding rows up to kMaxConditions to reach it; an index that
// still has no row is ignored. A field name that is not in the list leaves the row's property
// unchanged.
void TCriteriaDialog::SetCondition(int i, const char* field, TCriterionOp op, const QString& value)
{
    while (static_cast<int>(rows_.size()) <= i && static_cast<int>(rows_.size()) < kMaxConditions) AddRow();
    if (i < 0 || i >= static_cast<int>(rows_.size())) return;
    TRow& r = rows_[static_cast<std::size_t>(i)];
    const auto& properties = CriterionProperties();
    for (std::size_t p = 0; p < properties.size(); ++p)
        if (std::strcmp(properties[p].field, field) == 0) r.property->setCurrentIndex(static_cast<int>(p));
    // Comes after the property, whose change refills this list. An operator the property does not
    // offer gives -1 from findData, raised to 0, hence "=".
    r.op->setCurrentIndex(std::max(0, r.op->findData(static_cast<int>(op))));
    r.value->setText(value);
    // The setters above signal only when something really changes, so this call makes sure that
    // newly added rows are counted in any case.
    Update();
}

// Recomputes everything from the widgets, so it may be called at any time and as often as needed.
// One unreadable row is enough to make valid_ false.
void TCriteriaDialog::Update()
{
    const auto& properties = CriterionProperties();
    valid_ = !rows_.empty();
    for (TRow& r : rows_) {
        const int index = r.property->currentIndex();
        if (index < 0) continue;
        const TCriterionValue v =
            ReadCriterionValue(properties[static_cast<std::size_t>(index)],
                               static_cast<TCriterionOp>(r.op->currentData().toInt()), r.value->text());
        // An empty field is not an error until the user applies.
        const bool shown = !v.error.isEmpty() && !r.value->text().trimmed().isEmpty();
        r.error->setText(shown ? v.error : QString());
        r.error->setVisible(shown);
        // Gets the message even while the label stays hidden, so a screen reader can tell that an
        // empty field lacks a value.
        r.value->setAccessibleDescription(v.error);
        // An empty field counts as faulty here although no message is shown, so "Appliquer" cannot
        // go through with it.
        valid_ = valid_ && v.error.isEmpty();
    }
    // The user reads the criteria in words; the table gets the filter.
    const std::vector<TCriterion> criteria = Criteria();
    const std::string filter = CriteriaFilter(criteria, AnyOf());
    expression_->setText(CriteriaDescription(criteria, AnyOf()));
    // Brings the start of a long expression into view instead of its end.
    expression_->setCursorPosition(0);
    filter_ = filter;
    // Emptied before the filter runs: if ElementsMatching throws, no result of an earlier filter
    // is left behind.
    matching_.clear();
    // CriteriaFilter leaves out conditions that do not read, so with a faulty row the count would
    // answer a different question from the one on screen; a dash is shown instead.
    if (valid_) {
        matching_ = ElementsMatching(table_, filter);
        count_->setText(ElementCountText(static_cast<int>(matching_.size())));
    } else {
        count_->setText(QStringLiteral("—"));
    }
}

// Closes the dialog only when every condition reads. Otherwise it stays open with a message beside
// each faulty field.
void TCriteriaDialog::accept()
{
    Update();
    if (!valid_) {
        // Every faulty value says so beside its field; the first gets the focus.
        const auto& properties = CriterionProperties();
        QLineEdit* first = nullptr;
        for (TRow& r : rows_) {
            const TCriterionValue v =
                ReadCriterionValue(properties[static_cast<std::size_t>(r.property->currentIndex())],
                                   static_cast<TCriterionOp>(r.op->currentData().toInt()), r.value->text());
            r.error->setText(v.error);
            // Update hides the message of an empty field; here it is shown too, now that the user
            // has asked to apply.
            r.error->setVisible(!v.error.isEmpty());
            if (!v.error.isEmpty() && !first) first = r.value;
        }
        if (first) first->setFocus();
        return;
    }
    // Passes on what Update has just computed: the elements, the criteria in words, the filter
    // turned from Windows-1252 into a QString, and the fields tested. The selection is set before
    // the dialog closes, so it is already in place when the caller gets control back.
    selection_.Set(matching_, expression_->text(), AnsiToQString(filter_), CriteriaFields(Criteria()));
    QDialog::accept();
}
