// SPDX-License-Identifier: GPL-3.0-or-later
// Filter expressions: recursive-descent parser (over the tokens of
// engine/FilterLexer), validation against the record set's fields, and the
// row test, which walks the validated tree itself.
//
// The parser recurses once per level of parentheses, and refuses more than
// kMaxNesting levels so that no text can exhaust the stack. The trees it
// builds may still be deep (a chain of n ANDs is n levels deep), so
// validation, compilation and the row test walk them with explicit stacks.

#include "engine/FkDBComm.h"
#include "engine/FilterLexer.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace {

// Bounds the recursion of ParseExpression, the one parsing method that is re-entered through
// parentheses.
constexpr int kMaxNesting = 1000;

[[noreturn]] void Fail(const std::string& message)
{
    throw EDatabaseError(message);
}

// Only a Symbol can be a keyword, so the string 'OR' and the bracketed name [OR] remain ordinary
// operands.
bool IsKeyword(const Token& t, std::string_view word)
{
    return t.kind == Tok::Symbol && AnsiSameText(t.text, word);
}

// The operator to use once the two sides have been exchanged: 5 < F becomes F > 5. Equality and
// inequality read the same both ways and are returned as they are.
TExprOperator Mirror(TExprOperator op)
{
    switch (op) {
    case TExprOperator::coGT: return TExprOperator::coLT;
    case TExprOperator::coLT: return TExprOperator::coGT;
    case TExprOperator::coGE: return TExprOperator::coLE;
    case TExprOperator::coLE: return TExprOperator::coGE;
    default: return op;
    }
}

bool IsNullConst(const TExprNode* n)
{
    return n && n->Kind == TExprNodeKind::enConst && n->Data.IsNull();
}

} // namespace

// ---------------------------------------------------------------------------
// TFakeFilterExpr

TFakeFilterExpr::TFakeFilterExpr(TDataSet& dataSet, TFilterOptions options) : dataSet_(dataSet), options_(options) { }

TFakeFilterExpr::~TFakeFilterExpr() = default;

// The node belongs to nodes_, and Left, Right and the returned pointer merely refer to it. Each
// node is allocated on its own, so these pointers stay good while nodes_ grows, until the
// expression is destroyed.
TExprNode* TFakeFilterExpr::NewNode(TExprNodeKind kind, TExprOperator op, TVariant data, TExprNode* left,
                                    TExprNode* right)
{
    auto node = std::make_unique<TExprNode>();
    node->Kind = kind;
    node->Operator = op;
    node->Data = std::move(data);
    node->Left = left;
    node->Right = right;
    nodes_.push_back(std::move(node));
    return nodes_.back().get();
}

// Checks the tree and also finishes it: field nodes get their Column, and a comparison of a field
// with something else ends up with the field on its left. The row test relies on both, so a tree
// must pass here before Evaluate walks it.
void TFakeFilterExpr::Validate(TExprNode* root)
{
    if (!root) Fail("Incorrectly formed filter expression");

    const auto checkField = [this](TExprNode* n) {
        const std::string name = n->Data.AsString();
        TField* field = dataSet_.FindField(name);
        if (!field) Fail(Format("%s: Field '%s' not found", {dataSet_.Name(), name}));
        if (field->FieldKind() != TFieldKind::fkData || field->FieldNo() < 1)
            Fail(Format("Field '%s' cannot be used in a filter expression", {name}));
        // Field numbers start at 1 and columns at 0: field number 3 is read from column 2. The
        // test above has already refused numbers below 1.
        n->Column = field->FieldNo() - 1;
    };

    // Conditions in the order a recursive walk from the root would meet them.
    std::vector<TExprNode*> todo{root};
    while (!todo.empty()) {
        TExprNode* n = todo.back();
        todo.pop_back();
        // A field alone is no condition, neither as the whole filter nor beside AND, OR or NOT; it
        // must be compared with something.
        if (n->Kind == TExprNodeKind::enField) Fail(Format("Field '%s' is not of type Boolean", {n->Data.AsString()}));
        if (n->Kind == TExprNodeKind::enConst || !n->Left) Fail("Incorrectly formed filter expression");
        switch (n->Operator) {
        case TExprOperator::coAND:
        case TExprOperator::coOR:
            if (!n->Right) Fail("Incorrectly formed filter expression");
            // The right side is pushed first so that the left one is popped first. With errors on
            // both sides, the message is then about the left one.
            todo.push_back(n->Right);
            todo.push_back(n->Left);
            break;
        case TExprOperator::coNOT: todo.push_back(n->Left); break;
        default: {
            if (!n->Right) Fail("Incorrectly formed filter expression");
            // Two fields stay in the order written; the exchange is made only when the field
            // stands alone on the right.
            if (n->Right->Kind == TExprNodeKind::enField && n->Left->Kind != TExprNodeKind::enField) {
                std::swap(n->Left, n->Right);
                n->Operator = Mirror(n->Operator);
            }
            if (n->Left->Kind != TExprNodeKind::enField) {
                // Only a field can be looked up: a constant names itself, an
                // expression names nothing.
                const std::string name = n->Left->Kind == TExprNodeKind::enConst ? n->Left->Text : std::string();
                Fail(Format("%s: Field '%s' not found", {dataSet_.Name(), name}));
            }
            checkField(n->Left);
            // This comes after the exchange, so NULL < F has become F > NULL and is refused in the
            // same way as when written so.
            if ((IsNullConst(n->Left) || IsNullConst(n->Right)) && n->Operator != TExprOperator::coEQ &&
                n->Operator != TExprOperator::coNE)
                Fail("NULL only allowed with '=' and '<>'");
            // Only a field on the right needs a lookup; a constant is complete as parsed.
            if (n->Right->Kind == TExprNodeKind::enField) checkField(n->Right);
            break;
        }
        }
    }
}

// ---------------------------------------------------------------------------
// TFakeExprParser

struct TFakeExprParser::Impl {
    Impl(TDataSet& dataSet, const std::string& text, TFilterOptions options)
        : Text(text), Expr(dataSet, options), lexer(Text)
    {
    }

    // The lexer keeps a view of this copy, not of the caller's string. Text must therefore stay
    // declared before lexer and must not change while tokens are read.
    std::string Text;
    TFakeFilterExpr Expr;
    std::string TrueWord = "True";
    std::string FalseWord = "False";
    FilterLexer lexer;
    // The one token of lookahead: each parsing method finds its first token here and leaves here
    // the first token it did not use.
    Token token;
    int depth = 0;

    // One node on the way from the root to the comparison under test. Stage 0 means not yet
    // entered, 1 that the left side has been handed on, 2 that the right side has.
    struct Frame {
        const TExprNode* n;
        int stage;
    };
    // Mutable because Evaluate is const. All calls on one parser share this stack, so an Evaluate
    // must finish before the next begins, and the cell function must not call it on the same
    // parser.
    mutable std::vector<Frame> frames; // the row test's walk, kept between rows

    void Advance() { token = lexer.Next(); }

    std::string Found() const { return token.kind == Tok::End ? std::string("nothing") : "'" + token.text + "'"; }

    TExprNode* Op(TExprOperator op, TExprNode* left, TExprNode* right)
    {
        return Expr.NewNode(TExprNodeKind::enOperator, op, TVariant(), left, right);
    }

    // The lowest level of the grammar: conjunctions joined by OR. It runs once for the whole text
    // and once more for each open parenthesis.
    TExprNode* ParseExpression()
    {
        // The whole text is one expression; only the parentheses around
        // inner ones count as levels.
        if (++depth > kMaxNesting + 1)
            Fail(Format("Filter expression nested too deeply (more than %d levels of parentheses)",
                        {std::to_string(kMaxNesting)}));
        TExprNode* left = ParseConjunction();
        // The loop groups from the left, A OR B OR C becoming (A OR B) OR C, and a long chain
        // costs no recursion here, only a deeper tree.
        while (IsKeyword(token, "OR")) {
            Advance();
            left = Op(TExprOperator::coOR, left, ParseConjunction());
        }
        // Counts levels that are open, not parentheses in total: (A = 1) OR (B = 2) never goes
        // deeper than one pair.
        --depth;
        return left;
    }

    // The operands of OR are whole conjunctions, so AND binds tighter: A = 1 OR B = 2 AND C = 3
    // reads as A = 1 OR (B = 2 AND C = 3).
    TExprNode* ParseConjunction()
    {
        TExprNode* left = ParseNegation();
        while (IsKeyword(token, "AND")) {
            Advance();
            left = Op(TExprOperator::coAND, left, ParseNegation());
        }
        return left;
    }

    TExprNode* ParseNegation()
    {
        // NOT covers a single comparison: NOT A = 1 AND B = 2 negates only A = 1. A second NOT
        // directly after it is refused by ParsePrimary; it needs parentheses.
        if (IsKeyword(token, "NOT")) {
            Advance();
            return Op(TExprOperator::coNOT, ParseComparison(), nullptr);
        }
        return ParseComparison();
    }

    // Reads one operand and, if a comparison sign follows, a second. Without a sign the operand is
    // returned alone, which is how a condition in parentheses passes through. In A = 1 = 2 the
    // second sign is left over and ends the parse with an error.
    TExprNode* ParseComparison()
    {
        TExprNode* left = ParsePrimary();
        TExprOperator op;
        switch (token.kind) {
        case Tok::EQ: op = TExprOperator::coEQ; break;
        case Tok::NE: op = TExprOperator::coNE; break;
        case Tok::LT: op = TExprOperator::coLT; break;
        case Tok::GT: op = TExprOperator::coGT; break;
        case Tok::LE: op = TExprOperator::coLE; break;
        case Tok::GE: op = TExprOperator::coGE; break;
        default: return left;
        }
        Advance();
        return Op(op, left, ParsePrimary());
    }

    // Expects the operand's first token in token and leaves the one after the operand there.
    TExprNode* ParsePrimary()
    {
        TExprNode* node = nullptr;
        switch (token.kind) {
        case Tok::Symbol:
            // The reserved words are tested before a symbol is taken as a field, so a column named
            // like one of them can be reached only in brackets. True and False become the integers
            // 1 and 0, which makes TestComparison compare them as numbers.
            if (IsKeyword(token, "NULL"))
                node = Expr.NewNode(TExprNodeKind::enConst, TExprOperator::coNone, TVariant::Null(), nullptr, nullptr);
            else if (AnsiSameText(token.text, TrueWord))
                node = Expr.NewNode(TExprNodeKind::enConst, TExprOperator::coNone, TVariant(std::int32_t{1}), nullptr,
                                    nullptr);
            else if (AnsiSameText(token.text, FalseWord))
                node = Expr.NewNode(TExprNodeKind::enConst, TExprOperator::coNone, TVariant(std::int32_t{0}), nullptr,
                                    nullptr);
            else if (IsKeyword(token, "AND") || IsKeyword(token, "OR") || IsKeyword(token, "NOT"))
                Fail(Format("Expression expected but %s found", {Found()}));
            else
                node =
                    Expr.NewNode(TExprNodeKind::enField, TExprOperator::coNone, TVariant(token.text), nullptr, nullptr);
            break;
        case Tok::Name:
            node = Expr.NewNode(TExprNodeKind::enField, TExprOperator::coNone, TVariant(token.text), nullptr, nullptr);
            break;
        case Tok::String:
        case Tok::Number:
            // A number is kept as text, just like a string constant; whether it is compared as a
            // number is decided for each row by the options.
            node = Expr.NewNode(TExprNodeKind::enConst, TExprOperator::coNone, TVariant(token.text), nullptr, nullptr);
            break;
        case Tok::LParen:
            Advance();
            // On return the current token must be the closing parenthesis; the Advance shared by
            // all cases then steps over it.
            node = ParseExpression();
            if (token.kind != Tok::RParen) Fail(Format("')' expected but %s found", {Found()}));
            break;
        default: Fail(Format("Expression expected but %s found", {Found()}));
        }
        // A constant keeps its text as written, for the messages that name it.
        if (node->Kind == TExprNodeKind::enConst && node->Text.empty() && token.kind != Tok::RParen)
            node->Text = token.text;
        Advance();
        return node;
    }
};

TFakeExprParser::TFakeExprParser(TDataSet& dataSet, const std::string& text, TFilterOptions options)
    : d_(std::make_unique<Impl>(dataSet, text, options))
{
    // Loads the first token, which ParseExpression expects to find. Empty text gives End here and
    // fails as a missing expression.
    d_->Advance();
    TExprNode* root = d_->ParseExpression();
    // Catches whatever follows a complete expression, such as a second operand without AND or OR,
    // or a closing parenthesis too many.
    if (d_->token.kind != Tok::End) Fail("Filter expression incorrectly terminated");
    d_->Expr.Validate(root);
    // Set last: text that fails to parse or validate throws out of the constructor, so an existing
    // parser has a checked root.
    root_ = root;
}

// Defined here because Impl must be a complete type where it is deleted.
TFakeExprParser::~TFakeExprParser() = default;

namespace {

// A side of a comparison, valued against one row.
struct Value {
    enum Kind { Text, Null, Integer, Expression } kind;
    // A view into the row's cell or the node's constant, not a copy. It is set for the Text kind
    // alone.
    std::string_view text;
    std::int32_t integer = 0;
};

// Both sides of a comparison are valued before either is used, so text returned by cell must stay
// valid through a second call to cell.
Value ValueOf(const TExprNode* n, const std::function<std::string_view(int)>& cell)
{
    if (n->Kind == TExprNodeKind::enField) return {Value::Text, cell(n->Column)};
    if (n->Kind == TExprNodeKind::enConst) {
        if (n->Data.IsNull()) return {Value::Null, {}};
        if (n->Data.IsInteger()) return {Value::Integer, {}, n->Data.Int()};
        if (n->Data.IsString()) return {Value::Text, n->Data.Str()};
    }
    return {Value::Expression, {}};
}

double AsNumber(const Value& v)
{
    // A NULL side never gets here; TestComparison settles it beforehand.
    if (v.kind == Value::Integer) return v.integer;
    double d = 0;
    if (!TryStrToFloat(v.text, d, ','))
        throw EConvertError(Format("'%s' is not a valid floating point value", {v.text}));
    return d;
}

// Texts compare by unsigned character codes; a text that begins with the whole
// of another is the greater.
int CompareText(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    // Empty texts skip memcmp, as an empty view may hold a null pointer.
    const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    if (c != 0) return c < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// c is the order of the left side against the right: negative, zero or positive.
bool Holds(TExprOperator op, int c)
{
    switch (op) {
    case TExprOperator::coEQ: return c == 0;
    case TExprOperator::coNE: return c != 0;
    case TExprOperator::coLT: return c < 0;
    case TExprOperator::coGT: return c > 0;
    case TExprOperator::coLE: return c <= 0;
    case TExprOperator::coGE: return c >= 0;
    default: return false;
    }
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A text constant read as a number, with a decimal comma or point.
bool ConstantNumber(std::string_view text, double& value)
{
    text = Trimmed(text);
    return TryStrToFloat(text, value, ',') || TryStrToFloat(text, value, '.');
}

// The comparisons that the two extra filter options give a cell and a text
// constant (see foNumericCompare and foContainsPattern). Returns nothing
// when neither applies, and the classic text comparison decides.
std::optional<bool> TestExtended(const TExprNode* n, const Value& a, const Value& b, TFilterOptions options)
{
    const bool leftIsCell = n->Left->Kind == TExprNodeKind::enField;
    const bool rightIsCell = n->Right->Kind == TExprNodeKind::enField;
    if (leftIsCell == rightIsCell) return std::nullopt; // two cells or two constants
    const std::string_view cellText = leftIsCell ? a.text : b.text;
    const std::string_view constant = leftIsCell ? b.text : a.text;
    // The length test keeps a lone * from serving as both ends. Letter case is ignored: *AZ* finds
    // Gaz. The pattern ** has nothing between its stars and so matches every cell, even an empty
    // one.
    if ((options & foContainsPattern) && constant.size() >= 2 && constant.front() == '*' && constant.back() == '*' &&
        (n->Operator == TExprOperator::coEQ || n->Operator == TExprOperator::coNE)) {
        const std::string needle = AnsiLowerCase(constant.substr(1, constant.size() - 2));
        const bool found = AnsiLowerCase(cellText).find(needle) != std::string::npos;
        return n->Operator == TExprOperator::coEQ ? found : !found;
    }
    double number = 0;
    // With the option on, a cell of 9 passes < 10; as text it would not, since the character 9
    // sorts after 1. A constant that is no number falls through to the text comparison.
    if ((options & foNumericCompare) && ConstantNumber(constant, number)) {
        double value = 0;
        // A cell without a number (empty, "Inconnue") passes no comparison
        // with a number, <> included.
        if (!TryStrToFloat(Trimmed(cellText), value, ',')) return false;
        // The values return to the sides they had in the filter, so the operator applies as it
        // stands.
        const double x = leftIsCell ? value : number;
        const double y = leftIsCell ? number : value;
        return Holds(n->Operator, x < y ? -1 : x > y ? 1 : 0);
    }
    return std::nullopt;
}

bool TestComparison(const TExprNode* n, const std::function<std::string_view(int)>& cell, TFilterOptions options)
{
    const Value a = ValueOf(n->Left, cell);
    const Value b = ValueOf(n->Right, cell);
    // Validate accepts an expression as the right side of a comparison, as in A = (B = 1); it is
    // refused here, when a row is tested.
    if (a.kind == Value::Expression || b.kind == Value::Expression)
        throw EVariantError("Invalid variant type conversion");
    // The extra options concern two texts only. Comparisons with NULL, True or False go on to the
    // steps below whatever the options.
    if ((options & (foNumericCompare | foContainsPattern)) && a.kind == Value::Text && b.kind == Value::Text)
        if (const std::optional<bool> result = TestExtended(n, a, b, options)) return *result;
    if (a.kind == Value::Null || b.kind == Value::Null) {
        // = NULL holds for an empty cell, <> NULL for a non-empty one.
        const Value& other = a.kind == Value::Null ? b : a;
        // An integer is never empty, so True = NULL would not hold.
        const bool empty = other.kind == Value::Null || (other.kind == Value::Text && other.text.empty());
        if (n->Operator == TExprOperator::coEQ) return empty;
        if (n->Operator == TExprOperator::coNE) return !empty;
        throw EVariantError("Invalid variant operation");
    }
    // Without the extra options an unquoted number is text as well: a cell of 9 is greater than
    // 10.
    if (a.kind == Value::Text && b.kind == Value::Text) return Holds(n->Operator, CompareText(a.text, b.text));
    // At least one side is now True or False, so the other is read as a number: a cell holding 1
    // equals True, and one holding a word throws EConvertError.
    const double x = AsNumber(a);
    const double y = AsNumber(b);
    return Holds(n->Operator, x < y ? -1 : x > y ? 1 : 0);
}

} // namespace

// Walks the tree with its own stack in place of recursion. result carries the value of the node
// last popped, which its parent reads when it is on top again.
bool TFakeExprParser::Evaluate(const std::function<std::string_view(int column)>& cell) const
{
    auto& frames = d_->frames;
    // A comparison that threw on an earlier row may have left frames behind.
    frames.clear();
    frames.push_back({root_, 0});
    bool result = true;
    while (!frames.empty()) {
        // A push may move the stack and leave f dangling, so each branch sets the stage before it
        // pushes and does not use f afterwards.
        Impl::Frame& f = frames.back();
        const TExprNode* n = f.n;
        // Validate lets no field or constant stand as a condition; such a node would count as
        // passed.
        if (n->Kind != TExprNodeKind::enOperator) {
            result = true;
            frames.pop_back();
            continue;
        }
        switch (n->Operator) {
        case TExprOperator::coNOT:
            if (f.stage == 0) {
                f.stage = 1;
                frames.push_back({n->Left, 0});
            } else {
                // The operand has just been popped, so result holds its value.
                result = !result;
                frames.pop_back();
            }
            break;
        case TExprOperator::coAND:
        case TExprOperator::coOR:
            if (f.stage == 0) {
                f.stage = 1;
                frames.push_back({n->Left, 0});
            } else if (f.stage == 1 && result == (n->Operator == TExprOperator::coAND)) {
                // AND with a passing left side, OR with a failing one: the
                // right side decides.
                f.stage = 2;
                frames.push_back({n->Right, 0});
            } else {
                // result is already the answer: either the left side settled it or the right side
                // has been valued. In A = 1 AND B = 2, a row failing A = 1 never reads B, and no
                // conversion error can come from that side.
                frames.pop_back();
            }
            break;
        default:
            // A comparison is a leaf of this walk; TestComparison values its two operands itself.
            result = TestComparison(n, cell, d_->Expr.Options());
            frames.pop_back();
            break;
        }
    }
    // The root is popped last, so this is the value of the whole filter.
    return result;
}
