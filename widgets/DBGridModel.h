// SPDX-License-Identifier: GPL-3.0-or-later
// The table model behind the data-aware grid: one row per record of a record
// set, one column per entry of a column list, read through a data link.
#pragma once

#include "platform/DataSet.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

/// One column of a data-aware grid.
struct TDBGridColumn {
    QString title;                           ///< title text; "upper|lower" gives two lines
    std::string fieldName;                   ///< field shown; empty or unknown: empty cells
    int width = 64;                          ///< width in pixels
    QColor color;                            ///< cell background; invalid: the grid's
    std::optional<QFont> font;               ///< cell font; empty: the grid's
    Qt::Alignment alignment = Qt::AlignLeft; ///< horizontal text alignment
};

/// Read-only model of a record set for a grid.
///
/// The record set has a single cursor, so the model keeps the texts of its
/// rows, every field of every record, with each row's bookmark: it walks the
/// records once (its own notifications muted) and brings the cursor back to
/// the record it stood on. A column added later is then shown without
/// reading again. It reads again whenever the record set says its data may
/// have changed (opened, closed, data set changed, fields rebuilt).
///
/// A new reading is matched to the rows held by their bookmarks, so that
/// views learn what happened where it happened: rows whose records are gone
/// are announced as removed at their places, rows of new records as
/// inserted at theirs, then the rows whose texts differ as changed. A view's
/// current cell, selection and persistent indexes therefore stay on their
/// records, and it keeps its columns, their order and widths. When rows
/// cannot be matched (another record set, other fields, records without
/// bookmarks whose number changed) the model is reset instead. While the
/// rows change, requests to move the cursor are ignored: the views move
/// their current cell off removed rows on their own, and the record set's
/// cursor, not theirs, says which row is current afterwards.
///
/// While the record set is in edit or insert state it is not walked (that
/// would post the pending change); the row being edited follows its field
/// changes. Other views on the same data source see the walk as cursor
/// moves ending where they started.
///
/// Cells show the stored text exactly (Windows-1252 decoded), null cells
/// and cells of columns bound to no field are empty. Each cell also keeps
/// the number it stands for, if any (NumberRole), which a sorted view
/// compares instead of the text. Nothing is ever written to the record set.
class TDBGridModel : public QAbstractTableModel, private TDataLink {
    Q_OBJECT
public:
    /// The role of a cell's number: a double, or nothing for a cell that
    /// writes no number.
    static constexpr int NumberRole = Qt::UserRole + 1;

    explicit TDBGridModel(QObject* parent = nullptr);
    ~TDBGridModel() override;

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return TDataLink::DataSource(); }

    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    /// The column at `index` (0-based); raises std::out_of_range outside.
    const TDBGridColumn& Column(int index) const { return columns_.at(static_cast<std::size_t>(index)); }
    /// Adds a column at the right end, its cells shown at once.
    void AppendColumn(const TDBGridColumn& column);
    /// Records a width the user gave a column (the view owns the width).
    void SetColumnWidth(int index, int width);
    /// How the cells write a field's value: `textOf` gets the field on its
    /// record; null (the default): the field's text as stored. Applies to
    /// the rows read from then on: set it before the data source.
    void SetTextOf(std::function<QString(const TField&)> textOf) { textOf_ = std::move(textOf); }
    /// The number a cell stands for: `numberOf` gets the field on its
    /// record; null (the default): the number its text writes (CellNumber).
    /// Applies to the rows read from then on: set it before the data source.
    void SetNumberOf(std::function<std::optional<double>(const TField&)> numberOf) { numberOf_ = std::move(numberOf); }
    /// The number `text` writes as the data writes numbers: digits with a
    /// decimal comma, a sign allowed ("-1", "+3", "1,01"), blanks around it;
    /// nothing for any other text.
    static std::optional<double> CellNumber(const QString& text);

    /// The row of the record the record set's cursor stands on, -1 for none.
    int CursorRow() const { return cursorRow_; }
    /// Moves the record set's cursor to the record shown in `row`. Raises
    /// what the record set raises on the move (a pending edit that fails to
    /// post, for instance). Does nothing while the rows are being changed.
    void MoveCursorTo(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    /// The record set's cursor now stands on `row` (-1: no record), moved by
    /// other code than MoveCursorTo, or the rows were read again.
    void cursorRowChanged(int row);

private:
    // One row: its record's bookmark, the texts of its fields and the
    // numbers they stand for.
    struct Record {
        TBookmark bookmark;
        std::vector<QString> texts;                 // [field index]
        std::vector<std::optional<double>> numbers; // [field index]
    };
    // What one walk over the records gathers.
    struct Snapshot {
        const TDataSet* dataSet = nullptr;
        std::vector<std::string> fieldNames;
        std::vector<Record> records;
    };

    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int distance) override;
    void RecordChanged(TField* field) override;
    void LayoutChanged() override;

    TDataSet* OpenDataSet() const;
    bool CanWalk() const;
    int FieldIndexOf(const TDBGridColumn& column) const;
    QString CellText(const TField& field) const;
    std::optional<double> FieldNumber(const TField& field, const QString& text) const;
    Snapshot Walk();
    void Reload();
    void Apply(Snapshot snapshot);
    void Reset(Snapshot snapshot, std::vector<int> columnField);
    void RemoveRows(const std::vector<bool>& kept);
    void InsertRows(std::vector<Record>& records, const std::vector<bool>& known);
    void UpdateTexts(std::vector<Record>& records, const std::vector<bool>& known);
    void RemoveAllRows();
    void IndexRows();
    void RereadCursorRow(const TField* field);
    int RowOfCursor() const;
    void FollowCursor(bool announce);

    std::vector<TDBGridColumn> columns_;
    std::vector<int> columnField_; // [column] field index, -1: none
    std::function<QString(const TField&)> textOf_;
    std::function<std::optional<double>(const TField&)> numberOf_;
    std::vector<Record> records_; // [row]
    std::unordered_map<TBookmark, int> rowOf_;
    const TDataSet* readFrom_ = nullptr;  // the record set the rows come from
    std::vector<std::string> fieldNames_; // its fields when they were read
    int cursorRow_ = -1;
    bool muted_ = false;         // walking the records: own notifications ignored
    bool changingRows_ = false;  // telling the views of a new reading
    bool movingCursor_ = false;  // inside MoveCursorTo
    bool moveKeepsData_ = false; // that move started in browse state: no value changes
};
