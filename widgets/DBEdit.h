// SPDX-License-Identifier: GPL-3.0-or-later
// Data-aware widgets: views bound to a field of a record set through a data
// source. The record set keeps the only cursor; a view only follows it.
#pragma once

#include "platform/DataSet.h"

#include <QLineEdit>

#include <functional>
#include <string>

// A data link to one field, by name. It calls `onChange` whenever what the
// field shows may have changed: the record set opened or closed, the cursor
// moved, the record or that field changed, the fields were rebuilt.
class TFieldDataLink : public TDataLink {
public:
    explicit TFieldDataLink(std::function<void()> onChange) : onChange_(std::move(onChange)) { }

    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(std::string name);
    // The bound field of the open record set (looked up by name, letter case
    // ignored), or null when the record set is closed or has no such field.
    TField* Field() const;

protected:
    void ActiveChanged() override { Changed(); }
    void RecordChanged(TField* field) override;
    void LayoutChanged() override { Changed(); }

private:
    void Changed()
    {
        if (onChange_) onChange_();
    }
    std::function<void()> onChange_;
    std::string fieldName_;
};

// A read-only line edit that shows the text of its field in the record on
// which the record set stands. The text can be selected and copied, not
// changed. An empty cell shows as an empty edit; a closed record set or an
// unknown field name too.
class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);
    ~TDBEdit() override;

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataField(std::string fieldName);
    const std::string& DataField() const { return link_.FieldName(); }
    TField* Field() const { return link_.Field(); }
    // How the edit writes its field's value: `textOf` gets the field on
    // its record; null (the default): the field's text as stored.
    void SetTextOf(std::function<QString(const TField&)> textOf);

    // A borderless edit with a sunken 3-D border of 2 px drawn around its
    // text, in the button-face shades of the application palette.
    void SetSunkenBorder(bool sunken);
    bool SunkenBorder() const { return sunken_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DataChanged();
    TFieldDataLink link_;
    std::function<QString(const TField&)> textOf_;
    bool sunken_ = false;
};
