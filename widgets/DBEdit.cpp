// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/DBEdit.h"

#include "widgets/AnsiText.h"

#include <QApplication>
#include <QPainter>
#include <qdrawutil.h>

void TFieldDataLink::SetFieldName(std::string name)
{
    if (name == fieldName_) return;
    fieldName_ = std::move(name);
    Changed();
}

TField* TFieldDataLink::Field() const
{
    // Field objects live only while the record set is open and are rebuilt
    // by every open, so the field is found anew rather than kept.
    if (!Active() || fieldName_.empty()) return nullptr;
    return DataSet()->FindField(fieldName_);
}

void TFieldDataLink::RecordChanged(TField* field)
{
    if (field == nullptr || field == Field()) Changed();
}

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent), link_([this] { DataChanged(); })
{
    setReadOnly(true);
}

TDBEdit::~TDBEdit()
{
    link_.SetDataSource(nullptr);
}

void TDBEdit::SetDataSource(TDataSource* source)
{
    link_.SetDataSource(source);
    DataChanged();
}

void TDBEdit::SetDataField(std::string fieldName)
{
    link_.SetFieldName(std::move(fieldName));
    DataChanged();
}

void TDBEdit::SetTextOf(std::function<QString(const TField&)> textOf)
{
    textOf_ = std::move(textOf);
    DataChanged();
}

void TDBEdit::DataChanged()
{
    const TField* field = link_.Field();
    const QString text = !field ? QString() : textOf_ ? textOf_(*field) : AnsiToQString(field->AsString());
    if (text != this->text()) setText(text);
    // Show a long value from its start, as it reads, not from its end.
    setCursorPosition(0);
}

void TDBEdit::SetSunkenBorder(bool sunken)
{
    sunken_ = sunken;
    setFrame(!sunken && hasFrame());
    setTextMargins(sunken ? QMargins(2, 2, 2, 2) : QMargins());
    update();
}

void TDBEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (!sunken_) return;
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), QApplication::palette(), true);
}
