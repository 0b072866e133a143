// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the data tests: every cell of data/prop.yop as our TTextTable
// reads it, set up as the windows set it up, loaded once per test suite,
// and the small helpers that turn cells into numbers and lists.
//
// Accented letters are written as Windows-1252 byte escapes, because the file
// holds them as single bytes and the table hands them over unchanged.
#pragma once

#include "engine/TxtTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace propdata {

inline const char* const kFile = VANTREL_DATA_FILE;
constexpr int kRows = 103;
constexpr char kNbsp = '\xA0';

inline void SetUpLikeTheApplication(TTextTable& table)
{
    table.SetDivChar(';');
    table.SetSepChar('"');
    table.SetWinText(true);
    table.SetKeepData(false);
    table.SetFileName(kFile);
    table.Open();
}

inline std::string ReadFileBytes()
{
    std::ifstream in(kFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A decimal cell ("1312,00", "-0,30") as a number.
inline double Num(const std::string& text)
{
    std::string s = text;
    std::replace(s.begin(), s.end(), ',', '.');
    return std::stod(s);
}

inline std::vector<std::string> Split(const std::string& text, char div)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == div) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// An oxidation-state list as numbers; tellurium's "*" marker is dropped.
inline std::vector<int> States(const std::string& list)
{
    std::vector<int> out;
    for (std::string s : Split(list, ' ')) {
        if (!s.empty() && s[0] == '*') s.erase(0, 1);
        out.push_back(std::stoi(s));
    }
    return out;
}

// Every cell of the file as the table reads it, loaded once per suite.
class PropData : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TTextTable table("Table1");
        SetUpLikeTheApplication(table);
        names_ = new std::vector<std::string>;
        cells_ = new std::vector<std::vector<std::string>>;
        nulls_ = new std::vector<std::vector<bool>>;
        for (int i = 0; i < table.FieldCount(); ++i) names_->push_back(table.Fields(i).FieldName());
        for (table.First(); !table.Eof(); table.Next()) {
            std::vector<std::string> row;
            std::vector<bool> nulls;
            for (int i = 0; i < table.FieldCount(); ++i) {
                row.push_back(table.Fields(i).AsString());
                nulls.push_back(table.Fields(i).IsNull());
            }
            cells_->push_back(row);
            nulls_->push_back(nulls);
        }
    }
    static void TearDownTestSuite()
    {
        delete names_;
        delete cells_;
        delete nulls_;
        names_ = nullptr;
        cells_ = nullptr;
        nulls_ = nullptr;
    }

    static int Col(const std::string& name)
    {
        auto it = std::find(names_->begin(), names_->end(), name);
        if (it == names_->end()) throw std::runtime_error("no column " + name);
        return static_cast<int>(it - names_->begin());
    }
    // Cell of element z (row z, from 1).
    static const std::string& Cell(int z, const std::string& field) { return (*cells_)[z - 1][Col(field)]; }
    static const std::string& Symbol(int z) { return Cell(z, "_SYMBOLE"); }
    static int Z(const std::string& symbol)
    {
        for (int z = 1; z <= static_cast<int>(cells_->size()); ++z)
            if (Symbol(z) == symbol) return z;
        throw std::runtime_error("no element " + symbol);
    }
    static std::set<std::string> SymbolsWhere(const std::string& field,
                                              const std::function<bool(const std::string&)>& pred)
    {
        std::set<std::string> out;
        for (int z = 1; z <= static_cast<int>(cells_->size()); ++z)
            if (pred(Cell(z, field))) out.insert(Symbol(z));
        return out;
    }
    static std::set<std::string> Set(const std::string& symbols)
    {
        auto v = Split(symbols, ' ');
        return {v.begin(), v.end()};
    }

    inline static std::vector<std::string>* names_ = nullptr;
    inline static std::vector<std::vector<std::string>>* cells_ = nullptr;
    inline static std::vector<std::vector<bool>>* nulls_ = nullptr;
};

} // namespace propdata
