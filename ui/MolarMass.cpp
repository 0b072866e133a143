// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MolarMass.h"

#include "ui/ElementData.h"

#include <algorithm>
#include <cmath>
#include <string_view>

// Turns a chemical formula typed as text into atom counts, a molar mass and the share of each
// element, with French messages for formulas it cannot read. ReadElementMasses builds a table from
// the session's element data, sorted by symbol here so that Find can search it by halves.
// ComputeMolarMass hands text and table to a TFormulaReader, which walks the text once, keeps a
// stack of open groups, and folds each group into the one around it and each hydrate part into a
// running total. The first fault stops the reading and leaves only its message and index.
// RoundedPercentHundredths works afterwards on a finished result, for display.
TElementMasses::TElementMasses(std::vector<TElementMass> elements) : elements_(std::move(elements))
{
    std::stable_sort(elements_.begin(), elements_.end(),
                     [](const TElementMass& a, const TElementMass& b) { return a.symbol < b.symbol; });
}

// The pointer leads into the table's own vector, so it holds only as long as the table does. The
// match is exact, case included: "CO" is not "Co".
const TElementMass* TElementMasses::Find(QStringView symbol) const
{
    const auto it = std::lower_bound(elements_.begin(), elements_.end(), symbol,
                                     [](const TElementMass& e, QStringView s) { return QStringView(e.symbol) < s; });
    // lower_bound gives the first entry not less than the symbol, which for an unknown symbol is
    // merely its neighbour, hence the equality test.
    return it != elements_.end() && it->symbol == symbol ? &*it : nullptr;
}

TElementMasses ReadElementMasses(const TElementData& data)
{
    const TElementModel& model = data.Model();
    std::vector<TElementMass> elements;
    // If one of the three columns is absent the table comes back empty, and every symbol looked up
    // in it is then unknown.
    if (!model.HasField("_SYMBOLE") || !model.HasField("_NOM") || !model.HasField("_M__AT"))
        return TElementMasses(std::move(elements));
    for (int z = 1; z <= TElementModel::kElements; ++z) {
        TElementMass e;
        e.symbol = model.Text(z, "_SYMBOLE");
        e.name = model.Text(z, "_NOM");
        const std::optional<double> mass = model.Number(z, "_M__AT");
        // A missing, zero or negative mass is not stored. The element stays in the table, so that
        // the reader can say its mass is missing rather than call its symbol unknown.
        if (mass && *mass > 0) e.mass = *mass;
        if (!e.symbol.isEmpty()) elements.push_back(std::move(e));
    }
    return TElementMasses(std::move(elements));
}

namespace {

// The atoms counted so far in one group: (element, count) in the order the
// elements first appear.
using TCounts = std::vector<std::pair<const TElementMass*, std::int64_t>>;

// A group being read: the whole formula's current part (a hydrate's part),
// or a group opened by "(" or "[" at `open`.
struct TGroup {
    QChar bracket; // '(' or '[', null for a part of the formula
    // Index of the opening bracket in the text, kept for messages about a group left open or
    // closed by the wrong bracket; -1 for a part of the formula, which has none.
    qsizetype open = -1;
    TCounts counts;
};

// Character classes.
bool IsSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0x00A0) || c == QChar(0x202F);
}
// A digit, the subscript ones too (₀ to ₉).
int DigitValue(QChar c)
{
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c.unicode() >= 0x2080 && c.unicode() <= 0x2089) return c.unicode() - 0x2080;
    return -1;
}
// Only unaccented Latin letters count, here and in IsLower; an accented letter ends up as an
// unexpected character in Read.
bool IsUpper(QChar c)
{
    return c >= u'A' && c <= u'Z';
}
bool IsLower(QChar c)
{
    return c >= u'a' && c <= u'z';
}
// The hydrate's dot: middle dot, full stop, asterisk, bullet, dot operator.
bool IsJoin(QChar c)
{
    return c == QChar(0x00B7) || c == u'.' || c == u'*' || c == QChar(0x2022) || c == QChar(0x22C5);
}
// Plus, hyphen-minus and the minus sign.
bool IsSign(QChar c)
{
    return c == u'+' || c == u'-' || c == QChar(0x2212);
}

// Messages count characters from 1, while faultIndex stays a 0-based index into the text.
QString Position(qsizetype index)
{
    return QString::number(index + 1);
}

QString Quoted(QStringView text)
{
    return QStringLiteral("« %1 »").arg(text);
}

// The group opened by `bracket`, as a message names it: "la parenthèse
// ouverte" or "le crochet ouvert".
QString OpenedName(QChar bracket)
{
    return bracket == u'[' ? QStringLiteral("le crochet ouvert") : QStringLiteral("la parenthèse ouverte");
}

// "le technétium", "l'hydrogène": the element's name in a sentence.
QString NameInSentence(const QString& name)
{
    if (name.isEmpty()) return name;
    const QString lower = name.front().toLower() + name.mid(1);
    static const QString elided = QStringLiteral("aeiouyhàâäéèêëîïôöùûü");
    return (elided.contains(lower.front()) ? QStringLiteral("l'") : QStringLiteral("le ")) + lower;
}

// Adds `count` atoms of `element` to `counts`; false past kMaxAtoms.
bool Add(TCounts& counts, const TElementMass* element, std::int64_t count)
{
    // Entries are compared by address, which is enough because Find returns the same table entry
    // for the same symbol. A repeated element is added to its first entry, so the order of first
    // appearance is kept.
    for (auto& [e, n] : counts) {
        if (e != element) continue;
        // Compared by subtraction before anything is added, so a refused count leaves the entry as
        // it was.
        if (n > kMaxAtoms - count) return false;
        n += count;
        return true;
    }
    if (count > kMaxAtoms) return false;
    counts.emplace_back(element, count);
    return true;
}

// The formula reader: one pass over the text with the stack of open groups.
class TFormulaReader {
public:
    // Keeps a view of the text and a reference to the masses, so both must outlive the reader.
    TFormulaReader(QStringView text, const TElementMasses& masses) : text_(text), masses_(masses) { }

    // Good for one call per reader: it starts from the fields' initial values and moves the result
    // out at the end.
    TMolarMass Read();

private:
    QStringView text_;
    const TElementMasses& masses_;
    qsizetype i_ = 0;
    TMolarMass result_;
    TCounts total_;             // the parts of the formula read so far
    std::vector<TGroup> stack_; // stack_[0]: the current part
    // The number in front of the current part, 1 when there is none; EndPart applies it once the
    // whole part is read.
    std::int64_t partMultiplier_ = 1;
    qsizetype partStart_ = 0;        // where the current part starts
    qsizetype lastJoin_ = -1;        // the last hydrate dot, -1: none yet
    bool partHasAtoms_ = false;      // an element or a group was read in it
    bool partHasMultiplier_ = false; // it starts with a number

    // Always returns false, so that a caller can record the fault and give up in one return
    // statement.
    bool Fail(qsizetype index, const QString& message)
    {
        result_.faultIndex = index;
        result_.fault = message;
        return false;
    }
    // Reads the digits at i_ as a coefficient into `value` (1 when there are
    // none); false with the fault when they are 0, start with 0 or are too big.
    bool ReadNumber(std::int64_t& value);
    bool ReadElement();
    bool CloseGroup();
    bool EndPart(qsizetype at);
    bool ReadCharge();
    bool Multiply(TCounts& counts, std::int64_t by, qsizetype at);
};

bool TFormulaReader::ReadNumber(std::int64_t& value)
{
    const qsizetype start = i_;
    value = 1;
    if (i_ >= text_.size() || DigitValue(text_[i_]) < 0) return true;
    std::int64_t v = 0;
    bool tooBig = false;
    while (i_ < text_.size() && DigitValue(text_[i_]) >= 0) {
        // Past the limit the value stops growing, so a very long number cannot overflow it, but
        // the digits are still consumed so that the message quotes the whole number.
        if (!tooBig) {
            v = v * 10 + DigitValue(text_[i_]);
            tooBig = v > kMaxCoefficient;
        }
        ++i_;
    }
    const QStringView digits = text_.sliced(start, i_ - start);
    if (tooBig)
        return Fail(start, QStringLiteral("nombre %1 trop grand en position %2 (au plus 999\u00A0999)")
                               .arg(Quoted(digits), Position(start)));
    // Tested before the leading zero: "0" and "00" are reported as a zero coefficient, "05" as a
    // number that starts with 0.
    if (v == 0) return Fail(start, QStringLiteral("coefficient nul en position %1").arg(Position(start)));
    if (DigitValue(text_[start]) == 0)
        return Fail(start, QStringLiteral("nombre %1 en position %2 : un coefficient ne commence pas par 0")
                               .arg(Quoted(digits), Position(start)));
    value = v;
    return true;
}

bool TFormulaReader::Multiply(TCounts& counts, std::int64_t by, qsizetype at)
{
    for (auto& [e, n] : counts) {
        // Dividing the limit avoids computing a product that is too large. `by` is at least 1,
        // since ReadNumber refuses 0. With a limit of a billion and a coefficient of 3, 333333333
        // atoms pass and 333333334 do not.
        if (n > kMaxAtoms / by)
            return Fail(at, QStringLiteral("trop d'atomes : le coefficient en position %1 donne plus d'un "
                                           "milliard d'atomes de %2")
                                .arg(Position(at), e->symbol));
        n *= by;
    }
    return true;
}

bool TFormulaReader::ReadElement()
{
    const qsizetype start = i_;
    ++i_;
    // One lower-case letter at most joins the symbol, and it always does: "Co" is one symbol, "CO"
    // two. There is no second try with the capital alone, so an unknown pair is a fault even if
    // its first letter is an element.
    if (i_ < text_.size() && IsLower(text_[i_])) ++i_;
    const QStringView symbol = text_.sliced(start, i_ - start);
    const TElementMass* element = masses_.Find(symbol);
    if (!element)
        return Fail(start, QStringLiteral("symbole inconnu %1 (position %2)").arg(Quoted(symbol), Position(start)));
    if (!element->mass)
        return Fail(start, QStringLiteral("pas de masse atomique pour %1 (%2) dans les données (position %3)")
                               .arg(NameInSentence(element->name), element->symbol, Position(start)));
    std::int64_t count = 1;
    // The count must touch the symbol. In "H 2" the H counts once, and the 2 is then refused by
    // Read as a number with nothing just before it.
    if (!ReadNumber(count)) return false;
    // The atoms go to the innermost open group, whose own coefficient is not known until it
    // closes.
    if (!Add(stack_.back().counts, element, count))
        return Fail(start, QStringLiteral("trop d'atomes : plus d'un milliard d'atomes de %1 en position %2")
                               .arg(element->symbol, Position(start)));
    partHasAtoms_ = true;
    return true;
}

bool TFormulaReader::CloseGroup()
{
    const qsizetype at = i_;
    const QChar closing = text_[i_];
    const QChar expected = closing == u']' ? u'[' : u'(';
    // stack_[0] is the formula's current part and not a bracket, so it must never be popped.
    if (stack_.size() == 1)
        return Fail(
            at,
            closing == u']'
                ? QStringLiteral("crochet fermé en position %1 sans crochet ouvert avant").arg(Position(at))
                : QStringLiteral("parenthèse fermée en position %1 sans parenthèse ouverte avant").arg(Position(at)));
    // Taken out before the pop: the group's counts and opening position are still needed below.
    TGroup group = std::move(stack_.back());
    stack_.pop_back();
    if (group.bracket != expected)
        return Fail(at, QStringLiteral("%1 en position %2 ne ferme pas %3 en position %4")
                            .arg(Quoted(QStringView(&closing, 1)), Position(at), OpenedName(group.bracket),
                                 Position(group.open)));
    if (group.counts.empty())
        return Fail(group.open, group.bracket == u'['
                                    ? QStringLiteral("crochets vides en position %1").arg(Position(group.open))
                                    : QStringLiteral("parenthèses vides en position %1").arg(Position(group.open)));
    ++i_;
    const qsizetype countAt = i_;
    std::int64_t count = 1;
    // Multiplies the group before it is merged, so nested coefficients build up from the inside
    // out. In "Ca(OH)2" the group holds O 1 and H 1, becomes O 2 and H 2, then joins Ca 1.
    if (!ReadNumber(count) || !Multiply(group.counts, count, countAt)) return false;
    for (const auto& [e, n] : group.counts)
        if (!Add(stack_.back().counts, e, n))
            return Fail(at, QStringLiteral("trop d'atomes : plus d'un milliard d'atomes de %1 en position %2")
                                .arg(e->symbol, Position(at)));
    return true;
}

// Ends the part of the formula that stops at `at` (a hydrate's dot, a
// charge or the end of the text) and adds its atoms to the whole.
bool TFormulaReader::EndPart(qsizetype at)
{
    // A bracket still open is reported first, at the dot if a dot cut the group, otherwise at the
    // innermost opening bracket.
    if (stack_.size() > 1) {
        const TGroup& open = stack_.back();
        if (at < text_.size() && IsJoin(text_[at]))
            return Fail(
                at, QStringLiteral("%1 en position %2 à l'intérieur de %3 en position %4")
                        .arg(Quoted(text_.sliced(at, 1)), Position(at), OpenedName(open.bracket), Position(open.open)));
        return Fail(
            open.open,
            open.bracket == u'['
                ? QStringLiteral("crochet ouvert en position %1 et jamais fermé").arg(Position(open.open))
                : QStringLiteral("parenthèse ouverte en position %1 et jamais fermée").arg(Position(open.open)));
    }
    // The tests run from the most precise cause to the least: "5" is a coefficient with no
    // formula, ".H2O" has nothing before the dot, "H2O." nothing after it, "+" is a charge alone,
    // and a blank text is an empty formula.
    if (!partHasAtoms_) {
        if (partHasMultiplier_)
            return Fail(partStart_,
                        QStringLiteral("coefficient en position %1 sans formule après").arg(Position(partStart_)));
        if (at < text_.size() && IsJoin(text_[at]))
            return Fail(at,
                        QStringLiteral("rien avant %1 en position %2").arg(Quoted(text_.sliced(at, 1)), Position(at)));
        if (lastJoin_ >= 0)
            return Fail(lastJoin_, QStringLiteral("rien après %1 en position %2")
                                       .arg(Quoted(text_.sliced(lastJoin_, 1)), Position(lastJoin_)));
        if (at < text_.size()) return Fail(at, QStringLiteral("charge sans formule en position %1").arg(Position(at)));
        return Fail(0, QStringLiteral("formule vide"));
    }
    TCounts& counts = stack_.back().counts;
    // The part's multiplier covers its whole content. In "CuSO4.5H2O" the second part, H 2 and O
    // 1, becomes H 10 and O 5, and the total is Cu 1, S 1, O 9, H 10.
    if (!Multiply(counts, partMultiplier_, partStart_)) return false;
    for (const auto& [e, n] : counts)
        if (!Add(total_, e, n))
            return Fail(partStart_, QStringLiteral("trop d'atomes : plus d'un milliard d'atomes de %1").arg(e->symbol));
    // stack_[0] is used again for the next part, which must start without these atoms.
    counts.clear();
    return true;
}

// A charge: "^" then digits and one or more signs of one kind ("^2-",
// "^-", "^3+", "^-2"), or one or more signs at the end ("NH4+", "Fe+++").
// Nothing but spaces may follow it.
bool TFormulaReader::ReadCharge()
{
    const qsizetype start = i_;
    if (text_[i_] == u'^') {
        ++i_;
        const qsizetype digitsAt = i_;
        while (i_ < text_.size() && DigitValue(text_[i_]) >= 0) ++i_;
        const bool leadingDigits = i_ > digitsAt;
        // The text may end here, in which case the fault index is one past its last character.
        if (i_ >= text_.size() || !IsSign(text_[i_]))
            return Fail(i_, QStringLiteral("charge incomplète en position %1 : "
                                           "un signe + ou − est attendu en position %2")
                                .arg(Position(start), Position(i_)));
        const QChar sign = text_[i_];
        while (i_ < text_.size() && text_[i_] == sign) ++i_;
        // Digits are taken on one side of the sign only. In "^2-3" the 3 is left over, and the
        // test for the end of the formula refuses it.
        if (!leadingDigits)
            while (i_ < text_.size() && DigitValue(text_[i_]) >= 0) ++i_;
    } else {
        const QChar sign = text_[i_];
        while (i_ < text_.size() && text_[i_] == sign) ++i_;
    }
    // Marked before the trailing spaces are skipped, so that the note quotes the charge alone.
    const qsizetype end = i_;
    while (i_ < text_.size() && IsSpace(text_[i_])) ++i_;
    if (i_ < text_.size())
        return Fail(start, QStringLiteral("la charge en position %1 doit terminer la formule").arg(Position(start)));
    result_.note = QStringLiteral("charge ignorée (%1)").arg(Quoted(text_.sliced(start, end - start)));
    return true;
}

TMolarMass TFormulaReader::Read()
{
    stack_.push_back({});
    bool ok = true;
    bool charged = false; // a charge ended the formula
    while (ok && i_ < text_.size()) {
        const QChar c = text_[i_];
        if (IsSpace(c)) {
            ++i_;
        } else if (IsUpper(c)) {
            ok = ReadElement();
        } else if (IsLower(c)) {
            const qsizetype start = i_;
            while (i_ < text_.size() && (IsLower(text_[i_]) || IsUpper(text_[i_]))) ++i_;
            // The whole run of letters is consumed first so that "nacl" is quoted entire, not as
            // its first letter.
            ok = Fail(start, QStringLiteral("symbole inconnu %1 (position %2) : un symbole commence par une majuscule")
                                 .arg(Quoted(text_.sliced(start, i_ - start)), Position(start)));
        } else if (c == u'(' || c == u'[') {
            stack_.push_back({c, i_, {}});
            partHasAtoms_ = true;
            ++i_;
        } else if (c == u')' || c == u']') {
            ok = CloseGroup();
        } else if (DigitValue(c) >= 0) {
            // A number not right after a symbol or a group: the multiplier
            // that starts a part ("5H2O"), nowhere else.
            if (stack_.size() == 1 && !partHasAtoms_ && !partHasMultiplier_) {
                // Moved from the start of the part to the number itself, past any spaces, so that
                // messages about the multiplier point at its first digit.
                partStart_ = i_;
                partHasMultiplier_ = true;
                ok = ReadNumber(partMultiplier_);
            } else {
                const qsizetype start = i_;
                while (i_ < text_.size() && DigitValue(text_[i_]) >= 0) ++i_;
                ok = Fail(start, QStringLiteral("nombre %1 en position %2 sans symbole ni parenthèse juste avant")
                                     .arg(Quoted(text_.sliced(start, i_ - start)), Position(start)));
            }
        } else if (IsJoin(c)) {
            // The full stop counts as a hydrate's dot, so there are no decimal coefficients:
            // "1.5H2O" stops here with a coefficient that has no formula after it.
            ok = EndPart(i_);
            if (ok) {
                lastJoin_ = i_;
                ++i_;
                // The part's state is reset only after EndPart has used it; a multiplier left over
                // would also apply to the next part.
                partStart_ = i_;
                partMultiplier_ = 1;
                partHasAtoms_ = false;
                partHasMultiplier_ = false;
            }
        } else if (c == u'^' || IsSign(c)) {
            // ReadCharge moves i_ to the end of the text, while EndPart needs the place where the
            // part stops.
            const qsizetype at = i_;
            ok = ReadCharge() && EndPart(at);
            charged = true;
            break;
        } else {
            // A character outside the basic plane takes two units, quoted together so that the
            // message does not show half of it.
            ok = Fail(i_, QStringLiteral("caractère inattendu %1 en position %2")
                              .arg(Quoted(text_.sliced(i_, c.isHighSurrogate() && i_ + 1 < text_.size() ? 2 : 1)),
                                   Position(i_)));
        }
    }
    if (ok && !charged) ok = EndPart(text_.size());
    if (!ok) {
        // A charge may have been noted before EndPart found a fault, as in "(OH-"; a failed
        // reading keeps no note.
        result_.note.clear();
        return std::move(result_);
    }
    for (const auto& [e, n] : total_) {
        // The mass has a value here, as ReadElement refuses an element without one.
        const double mass = static_cast<double>(n) * *e->mass;
        result_.elements.push_back({e, n, mass, 0});
        result_.total += mass;
    }
    // The shares need the finished total, hence a second pass. With masses of 1 and 16, H2O gives
    // 2 and 16 out of 18, so about 11.11 % and 88.89 %.
    for (TFormulaElement& part : result_.elements)
        part.percent = result_.total > 0 ? 100 * part.mass / result_.total : 0;
    return std::move(result_);
}

} // namespace

TMolarMass ComputeMolarMass(QStringView formula, const TElementMasses& masses)
{
    return TFormulaReader(formula, masses).Read();
}

// Returns one value per element, in the order of result.elements. Rounding each share alone could
// make the displayed column add up to slightly more or less than 100 %.
std::vector<std::int64_t> RoundedPercentHundredths(const TMolarMass& result)
{
    const std::size_t n = result.elements.size();
    std::vector<std::int64_t> rounded(n);
    // Without a positive total there is nothing to share out, and the values stay 0.
    if (n == 0 || !(result.total > 0)) return rounded;
    // Each share floored to a hundredth of a percent, then the hundredths
    // still missing from 10 000 go to the largest remainders.
    std::vector<double> remainder(n);
    std::int64_t sum = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double exact = 10000 * result.elements[k].mass / result.total;
        rounded[k] = static_cast<std::int64_t>(std::floor(exact));
        remainder[k] = exact - static_cast<double>(rounded[k]);
        sum += rounded[k];
    }
    std::vector<std::size_t> order(n);
    for (std::size_t k = 0; k < n; ++k) order[k] = k;
    // Sorts indices, so the shares keep their places; being stable, it favours the element that
    // comes first when remainders are equal.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return remainder[a] > remainder[b]; });
    // Three equal masses give 3333 each, 9999 in all: the missing hundredth goes to the first, for
    // 3334, 3333 and 3333.
    for (std::size_t k = 0; sum < 10000 && k < n; ++k, ++sum) ++rounded[order[k]];
    return rounded;
}
