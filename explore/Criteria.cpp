// SPDX-License-Identifier: GPL-3.0-or-later
#include "explore/Criteria.h"

#include "explore/QuotedValue.h"

#include "engine/TxtTable.h"
#include "platform/CodePage.h"
#include "ui/Density.h"
#include "ui/PropertyCatalogue.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The position in this list is the number that TCriterion::property holds and the index in the
// dialog's property box, so the order matters to both. Only the pointers to the catalogue's texts
// are kept, and those texts must live as long as the list.
std::vector<TCriterionProperty> BuildProperties()
{
    // The property sheet's captions of the catalogue's rows; numbers
    // where the catalogue's cells are numbers (the 27 that the charts offer).
    std::vector<TCriterionProperty> properties;
    for (const TProperty* p : PropertiesOf(TPropertyPlace::Criteria))
        properties.push_back({p->sheet, p->field, IsNumeric(*p), p->words, p->unit});
    return properties;
}

const char* FilterOperator(TCriterionOp op)
{
    switch (op) {
    case TCriterionOp::Equal: return "=";
    case TCriterionOp::NotEqual: return "<>";
    case TCriterionOp::Less: return "<";
    case TCriterionOp::LessOrEqual: return "<=";
    case TCriterionOp::Greater: return ">";
    case TCriterionOp::GreaterOrEqual: return ">=";
    // "Contains" has no operator of its own in the filter: ReadCriterionValue puts stars around
    // the constant, and '=' then tests for the text inside.
    case TCriterionOp::Contains: return "=";
    }
    return "=";
}

// A literal of the filter: between single quotes, a quote doubled.
std::string Quoted(const std::string& text)
{
    // Doubling keeps a typed apostrophe from ending the literal early: l'or becomes 'l''or'.
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// `number` (digits with an optional sign and decimal comma, as
// ReadCriterionValue gives it) times 1000, written the same way: the comma
// moved three places, exactly.
std::string TimesThousand(const std::string& number)
{
    // Works on the digits rather than on a floating-point value, so no rounding creeps in. 0,0012
    // splits into 0 and 0012, three digits move over to give 0001 and 2, and the result is 1,2.
    // -0,5 gives -500.
    std::string sign, digits = number;
    if (!digits.empty() && digits.front() == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    const std::size_t comma = digits.find(',');
    // Without a comma, `comma` is npos and substr takes the whole text.
    std::string whole = digits.substr(0, comma);
    std::string fraction = comma == std::string::npos ? std::string() : digits.substr(comma + 1);
    // Pads to three digits at least, so that there are always three to move: 12 has no fraction,
    // gets 000 and becomes 12000. A longer fraction keeps its length.
    fraction.resize(std::max<std::size_t>(fraction.size(), 3), '0');
    whole += fraction.substr(0, 3);
    fraction.erase(0, 3);
    while (whole.size() > 1 && whole.front() == '0') whole.erase(0, 1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return sign + whole + (fraction.empty() ? std::string() : "," + fraction);
}

// The condition `field op constant` of the filter. A density is compared
// in g/cm3: a gas's cell, stored in g/L, is compared with the constant
// times 1000, the others' with the constant itself; the state column says
// which rows are gases.
std::string Condition(const std::string& field, TCriterionOp op, const std::string& constant)
{
    // `plain` serves both as the whole condition for ordinary fields and as the branch for rows
    // that are not gases.
    const std::string plain = field + " " + FilterOperator(op) + " " + Quoted(constant);
    if (!IsDensityField(field)) return plain;
    const std::string state = std::string(kStateField);
    const std::string gas = Quoted(kGasState);
    // The outer parentheses keep the OR inside this one condition when CriteriaFilter joins it to
    // others with AND.
    return "((" + state + " = " + gas + " AND " + field + " " + FilterOperator(op) + " " +
           Quoted(TimesThousand(constant)) + ") OR (" + state + " <> " + gas + " AND " + plain + "))";
}

} // namespace

const std::vector<TCriterionProperty>& CriterionProperties()
{
    // Built on the first call and kept until the program ends, so references and indexes into it
    // stay valid.
    static const std::vector<TCriterionProperty> properties = BuildProperties();
    return properties;
}

// The dialog lists the operators in this order and falls back on the first, so Equal leads both
// lists.
std::vector<TCriterionOp> OperatorsFor(const TCriterionProperty& property)
{
    if (property.numeric)
        return {TCriterionOp::Equal,       TCriterionOp::NotEqual, TCriterionOp::Less,
                TCriterionOp::LessOrEqual, TCriterionOp::Greater,  TCriterionOp::GreaterOrEqual};
    return {TCriterionOp::Equal, TCriterionOp::NotEqual, TCriterionOp::Contains};
}

QString OperatorText(TCriterionOp op)
{
    switch (op) {
    case TCriterionOp::Equal: return QStringLiteral("=");
    case TCriterionOp::NotEqual: return QStringLiteral("≠");
    case TCriterionOp::Less: return QStringLiteral("<");
    case TCriterionOp::LessOrEqual: return QStringLiteral("≤");
    case TCriterionOp::Greater: return QStringLiteral(">");
    case TCriterionOp::GreaterOrEqual: return QStringLiteral("≥");
    case TCriterionOp::Contains: return QStringLiteral("contient");
    }
    return {};
}

// Fills either `error` or the pair `constant` and `shown`, never both. It keeps nothing between
// calls, which lets the filter, the description, the field list and the dialog each read the same
// typed text again and reach the same verdict.
TCriterionValue ReadCriterionValue(const TCriterionProperty& property, TCriterionOp op, const QString& text)
{
    TCriterionValue result;
    if (property.numeric) {
        QString t = text.trimmed();
        // Blanks between thousands ("1 500"), the non-breaking ones too.
        t.remove(QLatin1Char(' '));
        t.remove(QChar(0x00A0));
        t.remove(QChar(0x202F));
        if (t.isEmpty()) {
            result.error = QStringLiteral("Valeur manquante : tapez un nombre, par exemple 1500 ou 12,5.");
            return result;
        }
        // Accepts "12,", ",5" and "-3.2"; refuses a lone comma, an exponent such as "1e3", and two
        // separators as in "1.500,5". A point is always the decimal mark, so "1.500" reads as one
        // and a half.
        static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$"));
        if (!number.match(t).hasMatch()) {
            result.error = QStringLiteral("« %1 » n'est pas un nombre : tapez par exemple 1500 ou 12,5.")
                               .arg(QuotedValue(text.trimmed()));
            return result;
        }
        // The steps below depend on their order. With every comma made a point, a single test
        // covers both marks; the plus goes before the leading point is looked for, so "+,5"
        // becomes ".5", then "0.5". "-,5" becomes "-0.5" and "12," becomes "12".
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        if (t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
        if (t.startsWith(QLatin1Char('.'))) t.prepend(QLatin1Char('0'));
        if (t.startsWith(QStringLiteral("-."))) t.insert(1, QLatin1Char('0'));
        // Back to the comma, the mark that TimesThousand looks for and that the user is shown.
        t.replace(QLatin1Char('.'), QLatin1Char(','));
        result.shown = t;
        result.constant = t.toStdString();
        return result;
    }
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        result.error = QStringLiteral("Valeur manquante : tapez un texte.");
        return result;
    }
    // Under kCriteriaFilterOptions a constant between stars means "contains", so "= *Gaz*" would
    // silently do something other than the operator chosen.
    if (op != TCriterionOp::Contains && t.size() >= 2 && t.startsWith(QLatin1Char('*')) &&
        t.endsWith(QLatin1Char('*'))) {
        result.error = QStringLiteral("« %1 » : pour chercher un texte, choisissez « contient » et tapez-le sans *.")
                           .arg(QuotedValue(t));
        return result;
    }
    const std::string ansi = Utf8ToCp1252(t.toStdString());
    // A '?' that the user did not type is taken as the mark of a character that Windows-1252
    // lacks. Such a text is refused instead of being searched for in altered form.
    if (ansi.find('?') != std::string::npos && !t.contains(QLatin1Char('?'))) {
        result.error = QStringLiteral("« %1 » contient un caractère que le fichier de données ne peut pas contenir.")
                           .arg(QuotedValue(t));
        return result;
    }
    result.shown = t;
    // The stars go into the constant alone; `shown` stays as typed, for CriteriaDescription.
    result.constant = op == TCriterionOp::Contains ? "*" + ansi + "*" : ansi;
    return result;
}

// Gives an empty string when no criterion can be kept. One joiner serves the whole expression, so
// AND and OR mix only within a density condition, which brings its own parentheses.
std::string CriteriaFilter(const std::vector<TCriterion>& criteria, bool anyOf)
{
    const auto& properties = CriterionProperties();
    std::string filter;
    for (const TCriterion& c : criteria) {
        if (c.property < 0 || c.property >= static_cast<int>(properties.size())) continue;
        const TCriterionProperty& p = properties[static_cast<std::size_t>(c.property)];
        const TCriterionValue v = ReadCriterionValue(p, c.op, c.value);
        if (!v.error.isEmpty()) continue;
        // Tests what has been written so far, not the position in the list, so a criterion left
        // out at the start leaves no stray joiner.
        if (!filter.empty()) filter += anyOf ? " OR " : " AND ";
        filter += Condition(p.field, c.op, v.constant);
    }
    return filter;
}

// Skips a criterion on the same two tests as CriteriaFilter and CriteriaFields. The three must
// change together, or the words would no longer match what the filter does.
QString CriteriaDescription(const std::vector<TCriterion>& criteria, bool anyOf)
{
    const QChar glue(0x00A0); // keeps a number with its unit, a text with its « »
    const auto& properties = CriterionProperties();
    QStringList parts;
    for (const TCriterion& c : criteria) {
        if (c.property < 0 || c.property >= static_cast<int>(properties.size())) continue;
        const TCriterionProperty& p = properties[static_cast<std::size_t>(c.property)];
        const TCriterionValue v = ReadCriterionValue(p, c.op, c.value);
        if (!v.error.isEmpty()) continue;
        const QString name = QString::fromUtf8(p.words);
        QString value;
        if (p.numeric) {
            value = v.shown;
            // A scale that the name already states ("Dureté (Mohs)") is no
            // unit to write after the number.
            const QString unit = QString::fromUtf8(p.unit);
            if (!unit.isEmpty() && !name.contains(QLatin1Char('(') + unit + QLatin1Char(')'))) value += glue + unit;
        } else {
            value = QStringLiteral("«") + glue + v.shown + glue + QStringLiteral("»");
        }
        // The three texts go in through a single arg call, which replaces the markers in one pass;
        // chained calls would also replace a "%2" typed by the user as part of a value.
        parts << QStringLiteral("%1 %2 %3").arg(name, OperatorText(c.op), value);
    }
    return parts.join(anyOf ? QStringLiteral(" ou ") : QStringLiteral(" et "));
}

// Lists the tested properties only: the state column that a density condition also reads is not
// added.
std::vector<std::string> CriteriaFields(const std::vector<TCriterion>& criteria)
{
    const auto& properties = CriterionProperties();
    std::vector<std::string> fields;
    for (const TCriterion& c : criteria) {
        if (c.property < 0 || c.property >= static_cast<int>(properties.size())) continue;
        const TCriterionProperty& p = properties[static_cast<std::size_t>(c.property)];
        if (!ReadCriterionValue(p, c.op, c.value).error.isEmpty()) continue;
        // Compares a string with a C string, hence the text and not the address; the first
        // occurrence fixes the order.
        if (std::find(fields.begin(), fields.end(), p.field) == fields.end()) fields.emplace_back(p.field);
    }
    return fields;
}

std::vector<int> ElementsMatching(TTextTable& table, const std::string& filter)
{
    std::vector<int> elements;
    // The old filter is switched off first, so that the new options and text are both in place
    // before any row is tested against them.
    table.SetFiltered(false);
    table.SetFilterOptions(kCriteriaFilterOptions);
    table.SetFilterText(filter);
    table.SetFiltered(true);
    // From here on the filter is dropped however the function ends, including by an exception
    // during the loop.
    struct TDropFilter {
        TTextTable& t;
        ~TDropFilter() { t.SetFiltered(false); }
    } drop{table};
    TField& number = table.FieldByName("_NO_AT");
    for (table.First(); !table.Eof(); table.Next()) {
        int z = 0;
        // A row whose number does not read as an integer is passed over.
        if (TryStrToInt(number.AsString(), z)) elements.push_back(z);
    }
    // The rows come in the table's order, which need not be that of the atomic numbers.
    std::sort(elements.begin(), elements.end());
    return elements;
}
