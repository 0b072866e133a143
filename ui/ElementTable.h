// SPDX-License-Identifier: GPL-3.0-or-later
// What makes a table the element table every window reads, and where the
// data file is looked for.
#pragma once

#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

class TTextTable;

// The number of elements, H to Lr: row n of an element table is element n.
inline constexpr int kElementCount = 103;

// The 55 columns of the data file, in the file's order. Between them the
// windows read every one, so the data of the session must hold them all.
inline constexpr std::string_view kElementFields[] = {
    "_NO_AT",     "_SYMBOLE",   "_NOM",       "_M__AT",     "_M__VOL",    "_ETAT_PHY",  "_TF",        "_TEB",
    "_0COND_ELE", "_1COND_THE", "_2H_AT",     "_3H_FUS",    "_4H_VAP",    "_5AB_COSM",  "_6AB_TER",   "_7DECOUVER",
    "_8SOURCE",   "_9STRUCTUR", "_0DURET_",   "_1COULEUR",  "_2CARACT",   "_3APPL",     "_4TOXICIT_", "_5CANCER",
    "_6R__AIR",   "_7R__EAU",   "_81R__HCL",  "_9R__HNO3",  "_0R__NAOH",  "_1ISOTOPES", "_2CONFIG__", "_3EN",
    "_4AE",       "_5POLARIS",  "_6VOL_AT",   "_7R_AT",     "_8E_1ERE_I", "_9E_2EME_I", "_0E_3EME_I", "_1RI_1_",
    "_2RI_1_",    "_4RI_2_",    "_3RI_2_",    "_5RI_3_",    "_6NO_TOTAL", "_7NO_COURA", "_8NO_MAXC",  "_9NO_MINC",
    "_0NO_MAX",   "_1NO_MIN",   "_2DERIV__C", "_3D_RIV__H", "_4D_RIV__O", "LIGNE",      "COLONNE",
};

// What is wrong with `table` as an element table read through the columns
// `fieldsRead`, in French ("colonne _TF absente", "31 lignes au lieu de
// 103", "ligne 31 : numéro atomique 32 au lieu de 31"), or an empty text
// when nothing is. Rows past 103 are allowed. Moves the table's cursor.
QString ElementTableProblem(TTextTable& table, const std::vector<std::string_view>& fieldsRead);

// The folders where the data file is looked for, in this order: the working
// folder (a user runs on their own data by starting there), the user's own
// data folder (XDG_DATA_HOME, by default ~/.local/share, then vantrel/),
// the data folder installed with the program (found from the program's bin
// folder as the install rules lay it out), then vantrel/ in each of the
// system's data folders (XDG_DATA_DIRS, by default /usr/local/share and
// /usr/share). The program's own copy comes before the system's folders,
// which may hold the data of another installed version. Relative XDG
// folders are ignored. Absolute and cleaned, each folder once.
QStringList DataFileFolders();

// The path of `fileName` in the first of DataFileFolders() that holds an
// entry of that name, or an empty text when none does; `tried` gets the
// folders looked in, up to the one that holds it. Whatever stands there
// counts, a folder, a device or an unreadable file too: it is reported
// rather than passed over for a copy further down the list.
QString FindDataFile(const QString& fileName, QStringList* tried = nullptr);
