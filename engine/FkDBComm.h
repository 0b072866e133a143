// SPDX-License-Identifier: GPL-3.0-or-later
// Filter expressions for the text table: tokeniser, parser, validation
// against a record set's fields, and the row test.
#pragma once

#include "platform/DataSet.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class TExprNodeKind { enField, enConst, enOperator };
enum class TExprOperator { coNone, coEQ, coNE, coGT, coLT, coGE, coLE, coNOT, coAND, coOR };

struct TExprNode {
    TExprNodeKind Kind = TExprNodeKind::enConst;
    TExprOperator Operator = TExprOperator::coNone;
    TVariant Data;    // field name (field node) or constant value
    std::string Text; // constant node: the constant as written
    int Column = -1;  // field node: 0-based column, set by validation
    TExprNode* Left = nullptr;
    TExprNode* Right = nullptr;
};

// Holds every node of one expression; all nodes are released with it.
class TFakeFilterExpr {
public:
    TFakeFilterExpr(TDataSet& dataSet, TFilterOptions options);
    ~TFakeFilterExpr();
    TExprNode* NewNode(TExprNodeKind kind, TExprOperator op, TVariant data, TExprNode* left, TExprNode* right);
    // Validates the tree from `root` (raises EDatabaseError): resolves each
    // field's column, and puts the field on the left of each comparison.
    void Validate(TExprNode* root);
    TDataSet& DataSet() const { return dataSet_; }
    TFilterOptions Options() const { return options_; }

private:
    TDataSet& dataSet_;
    TFilterOptions options_;
    std::vector<std::unique_ptr<TExprNode>> nodes_;
};

// Tokenises, parses and validates a filter text; raises EDatabaseError with
// the filter messages on the first error.
class TFakeExprParser {
public:
    TFakeExprParser(TDataSet& dataSet, const std::string& text, TFilterOptions options);
    ~TFakeExprParser();
    TExprNode* Root() const { return root_; }
    // Tests the expression against one row; `cell(column)` gives the text of
    // the row's cell in that 0-based column. Raises EConvertError or
    // EVariantError where a value cannot be compared.
    bool Evaluate(const std::function<std::string_view(int column)>& cell) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    TExprNode* root_ = nullptr;
};
