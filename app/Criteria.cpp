// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Criteria.h"

#include "charts/PropertySelector.h"
#include "engine/TxtTable.h"
#include "platform/CodePage.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace {

// Turns search criteria (a property, an operator and the typed text) into a filter for the element
// table, a French sentence describing it, and the list of atomic numbers that match. Both
// CriteriaFilter and CriteriaDescription pass each typed value through ReadCriterionValue and skip
// what it refuses, so the sentence names the same criteria as the filter. ElementsMatching then
// applies the filter text to a table and collects the rows that are left.
bool IsChartField(const char* field)
{
    return std::any_of(std::begin(kChartProperties), std::end(kChartProperties),
                       [field](const TChartProperty& p) { return std::strcmp(p.field, field) == 0; });
}

// The order of the rows matters: TCriterion::property is an index into the resulting list, so
// moving or inserting a row changes what an existing index selects.
std::vector<TCriterionProperty> BuildProperties()
{
    // The captions of the property catalogue, as the property sheet shows them.
    static const char* const kRows[][2] = {
        {"Numero Atomique", "_NO_AT"},
        {"Symbole", "_SYMBOLE"},
        {"Nom", "_NOM"},
        {"Masse Atomique (g/mol)", "_M__AT"},
        {"Masse Volumique (Kg/L)", "_M__VOL"},
        {"Etat Physique", "_ETAT_PHY"},
        {"Point de Fusion (K)", "_TF"},
        {"Point d'ebullition (K)", "_TEB"},
        {"Conductivité Electrique (MS/m)", "_0COND_ELE"},
        {"Conductivité Thermique (W/(m/K)", "_1COND_THE"},
        {"Enthaplie d'Atomisation (KJ/mol)", "_2H_AT"},
        {"Enthalpie de Fusion (KJ/mol)", "_3H_FUS"},
        {"Enthalpie de Vaporisation (KJ/mol)", "_4H_VAP"},
        {"Abondance Cosmique (log)", "_5AB_COSM"},
        {"Abondance Terrestre (log)", "_6AB_TER"},
        {"Annee de la Découverte", "_7DECOUVER"},
        {"Source", "_8SOURCE"},
        {"Structure Cristalline", "_9STRUCTUR"},
        {"Dureté (echelle Mhos)", "_0DURET_"},
        {"Couleur", "_1COULEUR"},
        {"Caracteristiques", "_2CARACT"},
        {"Applications", "_3APPL"},
        {"Toxicité", "_4TOXICIT_"},
        {"Action Cancérigène", "_5CANCER"},
        {"Réaction /AIR", "_6R__AIR"},
        {"Réaction /EAU", "_7R__EAU"},
        {"Réaction /HCl", "_81R__HCL"},
        {"Réaction /HNO3", "_9R__HNO3"},
        {"Réaction /NaOH", "_0R__NAOH"},
        {"Nombre d'Isotopes", "_1ISOTOPES"},
        {"Configuration Electronique", "_2CONFIG__"},
        {"Electronegativité", "_3EN"},
        {"Affinité Electronique (KJ/mol)", "_4AE"},
        {"Polarisabilité (a**3)", "_5POLARIS"},
        {"Volume Atomique (mL/mol)", "_6VOL_AT"},
        {"Rayon Atomique (pm)", "_7R_AT"},
        {"Energie de 1ere Ionisation (KJ/mol)", "_8E_1ERE_I"},
        {"Energie de 2eme Ionisation (KJ/mol)", "_9E_2EME_I"},
        {"Energie de 3eme Ionisation (KJ/mol)", "_0E_3EME_I"},
        {"Rayon Ionique (ion 1-) (pm)", "_1RI_1_"},
        {"Rayon Ionique (ion 1+) (pm)", "_2RI_1_"},
        {"Rayon Ionique (ion 2+) (pm)", "_4RI_2_"},
        {"Rayon Ionique (ion 2-) (pm)", "_3RI_2_"},
        {"Rayon Ionique (ion 3+) (pm)", "_5RI_3_"},
        {"Nombres d'oxydation total", "_6NO_TOTAL"},
        {"Nombres d'Oxydation courants", "_7NO_COURA"},
        {"Nombre d'Oxydation max courant", "_8NO_MAXC"},
        {"Nombre d'Oxydation min courant", "_9NO_MINC"},
        {"Nombre d'Oxydation max connu", "_0NO_MAX"},
        {"Nombre d'Oxydation min connu", "_1NO_MIN"},
        {"Dérivé binaire avec Cl", "_2DERIV__C"},
        {"Dérivé binaire avec H", "_3D_RIV__H"},
        {"Dérivé binaire avec O", "_4D_RIV__O"},
    };
    std::vector<TCriterionProperty> properties;
    // A property counts as numeric when its field is also a chart property; that flag decides
    // which operators it gets and how its typed value is read.
    for (const auto& row : kRows) properties.push_back({row[0], row[1], IsChartField(row[1])});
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
    // Shares "=" with Equal: the asterisks that ReadCriterionValue puts around the constant make
    // the difference.
    case TCriterionOp::Contains: return "=";
    }
    return "=";
}

// A literal of the filter: between single quotes, a quote doubled.
std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        out += c;
        // Doubling keeps a quote in the text from ending the literal: l'eau becomes 'l''eau'.
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

} // namespace

const std::vector<TCriterionProperty>& CriterionProperties()
{
    // Built on the first call and kept until the program ends, so references to the list or its
    // entries stay valid.
    static const std::vector<TCriterionProperty> properties = BuildProperties();
    return properties;
}

// Numbers can be ordered but not searched for a part; texts are the reverse.
std::vector<TCriterionOp> OperatorsFor(const TCriterionProperty& property)
{
    if (property.numeric)
        return {TCriterionOp::Equal,   TCriterionOp::NotEqual, TCriterionOp::Less,
                TCriterionOp::LessOrEqual, TCriterionOp::Greater, TCriterionOp::GreaterOrEqual};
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

// Returns either an error message for the user, or the value in two forms: `shown` for display and
// `constant` for the filter, still without its quotes. For a numeric property the operator plays
// no part.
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
        // Accepts an optional sign and digits with at most one comma or point, which may stand
        // first or last: "12,5", "12," and ",5" pass, while "1e3", "1,2,3" and a lone comma are
        // refused.
        static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$"));
        if (!number.match(t).hasMatch()) {
            result.error = QStringLiteral("« %1 » n'est pas un nombre : tapez par exemple 1500 ou 12,5.").arg(text.trimmed());
            return result;
        }
        // The separator becomes a point so that the steps below test for one character only, and
        // goes back to a comma at the end. "+,5" turns into "+.5", ".5", "0.5" and then "0,5";
        // "12." ends as "12", and "-,5" as "-0,5".
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        if (t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
        if (t.startsWith(QLatin1Char('.'))) t.prepend(QLatin1Char('0'));
        if (t.startsWith(QStringLiteral("-."))) t.insert(1, QLatin1Char('0'));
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
    // Text between asterisks is the form that Contains itself produces, so under another operator
    // it would search for a part of the text; the user is sent to Contains instead. The length
    // test keeps a lone asterisk, which both starts and ends with one, out of this case.
    if (op != TCriterionOp::Contains && t.size() >= 2 && t.startsWith(QLatin1Char('*')) && t.endsWith(QLatin1Char('*'))) {
        result.error = QStringLiteral("« %1 » : pour chercher un texte, choisissez « contient » et tapez-le sans *.").arg(t);
        return result;
    }
    const std::string ansi = Utf8ToCp1252(t.toStdString());
    // A question mark that appears only after the conversion stands for a character that code page
    // 1252 lacks.
    if (ansi.find('?') != std::string::npos && !t.contains(QLatin1Char('?'))) {
        result.error = QStringLiteral("« %1 » contient un caractère que le fichier de données ne peut pas contenir.").arg(t);
        return result;
    }
    result.shown = t;
    // The constant holds code page 1252 bytes while `shown` stays Unicode. With Contains, "ium"
    // gives "*ium*".
    result.constant = op == TCriterionOp::Contains ? "*" + ansi + "*" : ansi;
    return result;
}

// Joins the valid criteria with a single connective, so no parentheses are needed. The text
// criterion "_NOM contains ium" becomes _NOM = '*ium*'; numbers are quoted as well. The result is
// empty when no criterion is valid.
std::string CriteriaFilter(const std::vector<TCriterion>& criteria, bool anyOf)
{
    const auto& properties = CriterionProperties();
    std::string filter;
    for (const TCriterion& c : criteria) {
        if (c.property < 0 || c.property >= static_cast<int>(properties.size())) continue;
        const TCriterionProperty& p = properties[static_cast<std::size_t>(c.property)];
        const TCriterionValue v = ReadCriterionValue(p, c.op, c.value);
        if (!v.error.isEmpty()) continue;
        // Tests the filter rather than the position in the list, so that skipped criteria leave no
        // stray connective at the start.
        if (!filter.empty()) filter += anyOf ? " OR " : " AND ";
        filter += std::string(p.field) + " " + FilterOperator(c.op) + " " + Quoted(v.constant);
    }
    return filter;
}

QString CriteriaDescription(const std::vector<TCriterion>& criteria, bool anyOf)
{
    const auto& properties = CriterionProperties();
    QStringList parts;
    for (const TCriterion& c : criteria) {
        // The skip tests must stay the same as in CriteriaFilter, or the sentence would describe
        // another search than the one run.
        if (c.property < 0 || c.property >= static_cast<int>(properties.size())) continue;
        const TCriterionProperty& p = properties[static_cast<std::size_t>(c.property)];
        const TCriterionValue v = ReadCriterionValue(p, c.op, c.value);
        if (!v.error.isEmpty()) continue;
        const QString value = p.numeric ? v.shown : QStringLiteral("« %1 »").arg(v.shown);
        // The three texts go in through one arg() call, which does not rescan what it inserts; a
        // typed "%1" therefore stays as it is.
        parts << QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(p.label), OperatorText(c.op), value);
    }
    return parts.join(anyOf ? QStringLiteral(" ou ") : QStringLiteral(" et "));
}

// Works on the caller's table itself: its earlier filter options and text are replaced, and its
// current row moves.
std::vector<int> ElementsMatching(TTextTable& table, const std::string& filter)
{
    std::vector<int> elements;
    // The old filter is switched off first, so that the new options and text take effect together
    // when it is switched on again.
    table.SetFiltered(false);
    table.SetFilterOptions(kCriteriaFilterOptions);
    table.SetFilterText(filter);
    table.SetFiltered(true);
    // Switches the filter off on every way out from here, also when reading a field throws.
    struct TDropFilter {
        TTextTable& t;
        ~TDropFilter() { t.SetFiltered(false); }
    } drop{table};
    TField& number = table.FieldByName("_NO_AT");
    for (table.First(); !table.Eof(); table.Next()) {
        int z = 0;
        // A row whose number does not read as an integer is left out.
        if (TryStrToInt(number.AsString(), z)) elements.push_back(z);
    }
    // The result is in ascending atomic number, whatever the order of the table's rows.
    std::sort(elements.begin(), elements.end());
    return elements;
}
