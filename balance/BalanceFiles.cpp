/*
 * Describes every fixed-width file in the balance set and ties each one to the function that
 * writes it. Small builders return FieldLayout values (start column counted from 1, width, kind,
 * separator, role). Shared column blocks, such as the action and classification ones, are joined
 * with a local vector +, and each file function returns a FileLayout listing its record types.
 * all() builds the table once, pairing each layout with its file-name pattern, a name and its
 * writer. find, file and layout all look into that table, so the pointers and references they
 * return stay valid for the whole program.
 */
#include "balance/BalanceFiles.h"

#include <stdexcept>
#include <string>

#include "balance/BC_ALQMMAA.h"
#include "balance/BC_ANLMMAA.h"
#include "balance/BC_AOCMMAA.h"
#include "balance/BC_AOPMMAA.h"
#include "balance/BC_ARCMMAA.h"
#include "balance/BC_COBMMAA.h"
#include "balance/BC_CONMMAA.h"
#include "balance/BC_CTBMMAA.h"
#include "balance/BC_DSPMMAA.h"
#include "balance/BC_EMPMMAA.h"
#include "balance/BC_EXTMMAA.h"
#include "balance/BC_Ide.h"
#include "balance/BC_LQDMMAA.h"
#include "balance/BC_NTFMMAA.h"
#include "balance/BC_OPSMMAA.h"
#include "balance/BC_Orgao.h"
#include "balance/BC_RECMMAA.h"
#include "balance/BC_RSPMMAA.h"

namespace {

using K = FieldKind;
using R = FieldRole;
using S = Separator;
using namespace LayoutFields;

// Every date field is eight columns wide and carries the comma separator. Only dates take an
// optional role, such as R::PeriodDate.
FieldLayout date(const char* name, int pos, R role = R::None) {
    return {name, pos, 8, K::Date, nullptr, S::Comma, role};
}
// Takes FieldLayout's defaults for the separator and the role.
FieldLayout dateOrBlanks(const char* name, int pos) {
    return {name, pos, 8, K::DateOrBlanks};
}
// Amounts are 13 columns wide by default, and every layout here uses that width. The separator is
// either Comma or Either, chosen per file.
FieldLayout amt(const char* name, int pos, S sep, int width = 13) {
    return {name, pos, width, K::Amount, nullptr, sep};
}
// Six columns. In every record it ends on the last column, e.g. 152 + 6 − 1 = 157 for REC.
FieldLayout seq(int pos) {
    return {"SEQUENCIAL", pos, 6, K::Sequence};
}

// For a length of 157: the type fills columns 1–2, blanks start at 3 and run for 157 − 8 = 149
// columns through 151, and the sequence takes 152–157.
RecordLayout trailer(int length) {
    return {"99", length, {type("99"), blanks(3, length - 8), seq(length - 5)}};
}

// Program, organ, unit, function, subfunction and the action's nature and number: columns 3–19.
std::vector<FieldLayout> action(const char* recordType, K organKind) {
    // The organ field's kind is chosen by the caller. DSP, NTF, CON, OPS and AOP pass Digits, and
    // AOC, EMP, ANL, LQD and ALQ pass Text.
    return {type(recordType),
            txt("CODPROGRAMA", 3, 4),
            {"CODORGAO", 7, 2, organKind, nullptr, S::Comma, R::Organ},
            txt("CODUNIDADE", 9, 2, R::Unit),
            txt("CODFUNCAO", 11, 2),
            txt("CODSUBFUNCAO", 13, 3),
            txt("NATUREZA", 16, 1),
            txt("NROPROJATIV", 17, 3)};
}

// The action's block, then element and sub-element: columns 3–27.
std::vector<FieldLayout> classification(const char* recordType, K organKind) {
    // Built on action(), so columns 3–19 stay identical across both blocks.
    std::vector<FieldLayout> f = action(recordType, organKind);
    f.push_back(txt("ELEMENTO", 20, 6));
    f.push_back(txt("SUBELEMENTO", 26, 2));
    return f;
}

// Copies the left vector and appends the right one. Both sides must already be vectors, which is
// why field lists are written as std::vector<FieldLayout>{...} and not as bare braces.
std::vector<FieldLayout> operator+(std::vector<FieldLayout> a, std::vector<FieldLayout> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A single 29-column record with no trailer. Column 15 always holds the literal zero.
FileLayout ide() {
    return {"IDE",
            {{"10",
              29,
              {type("10"), dig("CODMUNIC", 3, 4), dig("TIPOENTIDADE", 7, 2), dig("EXERCICIO", 9, 4),
               dig("MES", 13, 2), lit("ZERO", 15, 1, "0"), date("DATAGERACAO", 16), seq(24)}}},
            false};
}

// One 357-column record plus the trailer. Every CPF and CNPJ field has the TaxId role, and the
// organ code has EntityOrgan.
FileLayout orgao() {
    return {"ORGAO",
            {{"10",
              357,
              {type("10"), dig("CODAUDESP", 3, 2, R::EntityOrgan),
               dig("CPFGESTOR", 5, 11, R::TaxId), txt("NOME", 16, 50), dig("TIPO", 66, 2),
               dig("CNPJORGAO", 68, 14, R::TaxId), txt("NOMEGESTOR", 82, 45),
               txt("LOGRARESGESTOR", 127, 50), txt("SETORLOGRAGESTOR", 177, 20),
               txt("CIDADELOGRAGESTOR", 197, 20), txt("UFCIDADELOGRAGESTOR", 217, 2),
               txt("CEPLOGRAGESTOR", 219, 8), txt("NOMECONTADOR", 227, 45),
               dig("CPFCONTADOR", 272, 11, R::TaxId), txt("CRCCONTADOR", 283, 11),
               txt("UFCRCCONTADOR", 294, 2), txt("NOMECONTROLEINTERNO", 296, 45),
               dig("CPFCONTROLEINTERNO", 341, 11, R::TaxId), seq(352)}},
             trailer(357)},
            true,
            true};
}

// Columns: type 1–2, organ 3–4, heading 5–12, description 13–112, three amounts at 113, 126 and
// 139, and the sequence 152–157. BC_RECMMAA cuts the description to this field's width of 100.
FileLayout rec() {
    return {"REC",
            {{"10",
              157,
              {type("10"), dig("CODORGAO", 3, 2, R::EntityOrgan), txt("RUBRICA", 5, 8),
               txt("ESPECIFICACAO", 13, 100), amt("VLPREVISTO", 113, S::Comma),
               amt("VLARRECADADO", 126, S::Comma), amt("VLACUMULADO", 139, S::Comma), seq(152)}},
             trailer(157)}};
}

// Only the trailer type is laid out, at 252 columns.
FileLayout arc() {
    return {"ARC", {trailer(252)}};
}

FileLayout dsp() {
    // Every DSP amount uses the comma separator.
    const S c = S::Comma;
    // In record 11, amounts run from 26 in steps of 13 up to 91, then 154 blanks fill 104–257
    // before the sequence. Record 12 shifts the amounts by two to make room for FONTEREC at 26–27.
    return {
        "DSP",
        {{"10", 263,
          action("10", K::Digits) + std::vector<FieldLayout>{txt("DESCUNIDADEORC", 20, 25),
                                                             txt("DESCPROJATIV", 45, 200),
                                                             amt("TOTALACAO", 245, c), seq(258)}},
         {"11", 263,
          action("11", K::Digits) +
              std::vector<FieldLayout>{txt("ELEMENTO", 20, 6), amt("TOTALORCADO", 26, c),
                                       amt("VRACRESCIMOS", 39, c), amt("VRREDUCOES", 52, c),
                                       amt("VRACUMULADO", 65, c), amt("VLEMPENHO", 78, c),
                                       amt("VLANULA", 91, c), blanks(104, 154), seq(258)}},
         {"12", 263,
          action("12", K::Digits) +
              std::vector<FieldLayout>{
                  txt("ELEMENTO", 20, 6), dig("FONTEREC", 26, 2), amt("TOTALORCADO", 28, c),
                  amt("VRACRESCIMOS", 41, c), amt("VRREDUCOES", 54, c), amt("VRACUMULADO", 67, c),
                  amt("VLEMPENHO", 80, c), amt("VLANULA", 93, c), blanks(106, 152), seq(258)}},
         trailer(263)}};
}

FileLayout aoc() {
    const S e = S::Either;
    // Shared by records 90 and 91: LEI 3–8, DTLEI 9–16, VALOR 17–29, 48 blanks over 30–77, and the
    // sequence 78–83.
    const std::vector<FieldLayout> law = {dig("LEI", 3, 6), date("DTLEI", 9), amt("VALOR", 17, e),
                                          blanks(30, 48), seq(78)};
    // The organ is text in the action block, and only record 11 has a date with the PeriodDate
    // role.
    return {"AOC",
            {{"10", 83,
              action("10", K::Text) + std::vector<FieldLayout>{amt("SALDOANT", 20, e),
                                                               amt("SALDOATUAL", 33, e),
                                                               blanks(46, 32), seq(78)}},
             {"11", 83,
              action("11", K::Text) +
                  std::vector<FieldLayout>{
                      txt("ELEMENTO", 20, 6), date("DTALTERACAO", 26, R::PeriodDate),
                      dig("NUMEROALTERACAO", 34, 3), txt("TIPOALTERACAO", 37, 2),
                      amt("VRALTERACAO", 39, e), amt("SALDOANT", 52, e), amt("SALDOATUAL", 65, e),
                      seq(78)}},
             {"12", 83,
              action("12", K::Text) +
                  std::vector<FieldLayout>{txt("ELEMENTO", 20, 6), txt("FONTE", 26, 2),
                                           amt("VLALTERACAO", 28, e), amt("SALDOANT", 41, e),
                                           amt("SALDOATUAL", 54, e), blanks(67, 11), seq(78)}},
             {"90", 83, std::vector<FieldLayout>{type("90")} + law},
             {"91", 83, std::vector<FieldLayout>{type("91")} + law},
             trailer(83)}};
}

// Organ and unit are text with their roles. The work code and year carry the WorkCode and WorkYear
// roles.
FileLayout cob() {
    return {"COB",
            {{"10",
              120,
              {type("10"), txt("CODORGAO", 3, 2, R::Organ), txt("CODUNIDADE", 5, 2, R::Unit),
               dig("CODOBRA", 7, 4, R::WorkCode), dig("ANOOBRA", 11, 4, R::WorkYear),
               txt("ESPECIFICACAO", 15, 100), seq(115)}},
             trailer(120)}};
}

// TIPOEMPENHO is always the literal 01. Records 11 and 12 are padded with blanks up to the
// sequence at 322, so all three records are 327 columns long.
FileLayout emp() {
    const S c = S::Comma;
    return {
        "EMP",
        {{"10", 327,
          classification("10", K::Text) +
              std::vector<FieldLayout>{dig("NROEMPENHO", 28, 6), lit("TIPOEMPENHO", 34, 2, "01"),
                                       date("DTEMPENHO", 36, R::PeriodDate), amt("VLRBRUTO", 44, c),
                                       txt("NOMECREDOR", 57, 50), dig("TIPOCREDOR", 107, 1),
                                       dig("CPFCNPJ", 108, 14, R::TaxId),
                                       txt("ESPECIFICACAO", 122, 200), seq(322)}},
         {"11", 327,
          classification("11", K::Text) +
              std::vector<FieldLayout>{dig("NROEMPENHO", 28, 6), dig("FONTE", 34, 2),
                                       amt("VALOR", 36, c), blanks(49, 273), seq(322)}},
         {"12", 327,
          classification("12", K::Text) +
              std::vector<FieldLayout>{dig("NROEMPENHO", 28, 6), dig("CODOBRA", 34, 8, R::WorkCode),
                                       amt("VALOR", 42, c), blanks(55, 267), seq(322)}},
         trailer(327)}};
}

// DTEMPENHO may be zeros here, while the cancellation dates carry PeriodDate.
FileLayout anl() {
    const S c = S::Comma;
    return {"ANL",
            {{"10", 349,
              classification("10", K::Text) +
                  std::vector<FieldLayout>{
                      dig("NROEMPENHO", 28, 6), date("DTANULACAO", 34, R::PeriodDate),
                      dig("NROANULACAO", 42, 3), dateOrZeros("DTEMPENHO", 45),
                      amt("VLRORIGINAL", 53, c), amt("VLRBRUTO", 66, c), txt("NOMECREDOR", 79, 50),
                      dig("TIPOCREDOR", 129, 1), dig("CPFCNPJ", 130, 14, R::TaxId),
                      txt("ESPECIFICACAO", 144, 200), seq(344)}},
             {"11", 349,
              classification("11", K::Text) +
                  std::vector<FieldLayout>{dig("NROEMPENHO", 28, 6), dig("FONTE", 34, 2),
                                           amt("VLRORIGINAL", 36, c), amt("VALOR", 49, c),
                                           blanks(62, 282), seq(344)}},
             {"12", 349,
              classification("12", K::Text) +
                  std::vector<FieldLayout>{dig("NROEMPENHO", 28, 6),
                                           date("DATAANULA", 34, R::PeriodDate),
                                           dig("CODOBRA", 42, 8, R::WorkCode), amt("VALOR", 50, c),
                                           blanks(63, 281), seq(344)}},
             trailer(349)}};
}

// Bank, branch and account are digit fields. Both balances use the comma separator.
FileLayout ctb() {
    return {"CTB",
            {{"10",
              107,
              {type("10"), dig("CODORGAO", 3, 2, R::EntityOrgan), dig("BANCO", 5, 3),
               dig("AGENCIA", 8, 6), dig("CONTA", 14, 12), txt("VERBA", 26, 50),
               amt("SALDOINICIAL", 76, S::Comma), amt("SALDOFINAL", 89, S::Comma), seq(102)}},
             trailer(107)}};
}

// Organ as digits. The commitment appears twice, as six digits at 28 and as text at 52–66.
FileLayout ntf() {
    const S e = S::Either;
    return {"NTF",
            {{"10", 210,
              classification("10", K::Digits) +
                  std::vector<FieldLayout>{
                      dig("EMPENHO", 28, 6), dig("NOTA", 34, 10), txt("SERIE", 44, 8),
                      txt("EMPENHOTEXTO", 52, 15), date("DTLAN", 67, R::PeriodDate),
                      amt("VALORTOTAL", 75, e), amt("VALORASSOCIADO", 88, e),
                      dig("CPFCNPJ", 101, 14, R::TaxId), dig("INSCRICAO", 115, 15),
                      dig("INSCRICAO", 130, 15), dig("CEP", 145, 8), txt("UF", 153, 2),
                      txt("NOMECREDOR", 155, 50), seq(205)}},
             trailer(210)}};
}

// The three contract dates may be blanks. CPFCNPJ is text here, while the other files use digits.
FileLayout con() {
    return {"CON",
            {{"10", 352,
              classification("10", K::Digits) +
                  std::vector<FieldLayout>{
                      dig("EMPENHO", 28, 6), dig("CONTRATO", 34, 8), dig("MODLIC", 42, 2),
                      lit("TIPOCONTRATO", 44, 1, "1"), txt("OBJETO", 45, 200),
                      dateOrBlanks("DTPUBL", 245), dateOrBlanks("DTINICIO", 253),
                      dateOrBlanks("DTFINAL", 261), amt("VALORCONTRATO", 269, S::Either),
                      txt("NOMECREDOR", 282, 50), dig("TIPOCREDOR", 332, 1),
                      txt("CPFCNPJ", 333, 14, R::TaxId), seq(347)}},
             trailer(352)}};
}

// No trailer() here: the 99 record carries six balances from column 3 to 80, then the sequence at
// 81–86.
FileLayout ext() {
    const S e = S::Either;
    return {
        "EXT",
        {{"10",
          86,
          {type("10"), txt("CATEGORIA", 3, 1), txt("TIPO", 4, 2), txt("DESCRICAO", 6, 50),
           date("DTLANCAMENTO", 56, R::PeriodDate), amt("VALOR", 64, e), blanks(77, 4), seq(81)}},
         {"99",
          86,
          {type("99"), amt("SALDOEXERCANTCAIXA", 3, e), amt("SALDOEXERCANTBANCO", 16, e),
           amt("SALDOEXERCANTVINCULADO", 29, e), amt("SALDOMESSEGCAIXA", 42, e),
           amt("SALDOMESSEGBANCO", 55, e), amt("SALDOMESSEGVINCULADO", 68, e), seq(81)}}}};
}

// DOTORIG2001 takes 21 columns, the width of the origin code BC_RSPMMAA builds.
FileLayout lqd() {
    const S e = S::Either;
    return {"LQD",
            {{"10", 85,
              classification("10", K::Text) +
                  std::vector<FieldLayout>{txt("DOTORIG2001", 28, 21), dig("EMPENHO", 49, 6),
                                           date("DTLIQ", 55, R::PeriodDate),
                                           dig("NROLIQUIDACAO", 63, 3), txt("TIPO", 66, 1),
                                           amt("VALORLIQ", 67, e), seq(80)}},
             trailer(85)}};
}

// The liquidation date may be zeros, and the cancellation date carries PeriodDate.
FileLayout alq() {
    const S e = S::Either;
    return {"ALQ",
            {{"10", 106,
              classification("10", K::Text) +
                  std::vector<FieldLayout>{
                      txt("DOTORIG2001", 28, 21), dig("EMPENHO", 49, 6),
                      dateOrZeros("DTLIQUIDACAO", 55), date("DTANULACAO", 63, R::PeriodDate),
                      dig("NROLIQUIDACAO", 71, 3), txt("TIPO", 74, 1),
                      amt("VALORLIQUIDACAO", 75, e), amt("VALORLIQ", 88, e), seq(101)}},
             trailer(106)}};
}

FileLayout ops() {
    const S e = S::Either;
    const std::vector<FieldLayout> head =
        classification("10", K::Digits) + std::vector<FieldLayout>{txt("DOTORIG2001", 28, 21),
                                                                   dig("EMPENHO", 49, 6),
                                                                   dig("ORDEM_PAGAMENTO", 55, 6)};
    // Record 11 repeats columns 1–60 of record 10, so only its leading type field is replaced.
    std::vector<FieldLayout> cheque = head;
    cheque.front() = type("11");
    // VALORIRRF is always the literal shown, not a computed amount.
    return {"OPS",
            {{"10", 374,
              head + std::vector<FieldLayout>{txt("TIPOOP", 61, 1), date("DTEMPENHO", 62),
                                              date("DTOP", 70, R::PeriodDate), amt("VALOR", 78, e),
                                              txt("NOMECREDOR", 91, 50), txt("TIPOCREDOR", 141, 1),
                                              lit("VALORIRRF", 142, 13, "0000000000,00"),
                                              dig("CPFCNPJ", 155, 14, R::TaxId), blanks(169, 200),
                                              seq(369)}},
             {"11", 374,
              cheque + std::vector<FieldLayout>{dig("BANCO", 61, 3), dig("AGENCIA", 64, 6),
                                                dig("CONTA", 70, 12), dig("CHEQUE", 82, 15),
                                                amt("VALOR_CHEQUE", 97, e),
                                                dateOrZeros("DATACHEQUE", 110), blanks(118, 251),
                                                seq(369)}},
             trailer(374)}};
}

// A single 385-column record. Only DATAANULACAO carries PeriodDate, while the commitment and order
// dates do not.
FileLayout aop() {
    const S e = S::Either;
    return {"AOP",
            {{"10", 385,
              classification("10", K::Digits) +
                  std::vector<FieldLayout>{
                      txt("DOTORIG2001", 28, 21), dig("EMPENHO", 49, 6),
                      dig("ORDEM_PAGAMENTO", 55, 6), date("DATAANULACAO", 61, R::PeriodDate),
                      dig("NROANULACAO", 69, 3), txt("TIPOOP", 72, 1), date("DTEMPENHO", 73),
                      date("DTOP", 81), amt("VALORPAGO", 89, e), amt("VALOR", 102, e),
                      txt("NOMECREDOR", 115, 50), txt("TIPOCREDOR", 165, 1),
                      dig("CPFCNPJ", 166, 14, R::TaxId), blanks(180, 200), seq(380)}},
             trailer(385)}};
}

// VLRORIGINAL appears twice, at 124–136 and 137–149, and BC_RSPMMAA fills both with the same text.
// DATACANCELA may be zeros when a commitment has no cancellation.
FileLayout rsp() {
    const S e = S::Either;
    return {"RSP",
            {{"10",
              181,
              {type("10"), dig("CODORGAO", 3, 2, R::EntityOrgan), txt("DOTORIG2001", 5, 21),
               txt("DOTORIG2002", 26, 23), dig("EMPENHO", 49, 6), date("DATAEMPENHO", 55),
               txt("NOMECREDOR", 63, 50), dateOrZeros("DATACANCELA", 113), dig("NUMERO", 121, 3),
               amt("VLRORIGINAL", 124, e), amt("VLRORIGINAL", 137, e), amt("VLRPAGO", 150, e),
               amt("VLRCANCEL", 163, e), seq(176)}},
             trailer(181)}};
}

}  // namespace

// The static table is built on the first call, with C++ making that initialisation happen once. It
// is never changed afterwards, so references into it stay valid.
const std::vector<CourtFile>& BalanceFiles::all() {
    // clang-format off
    static const std::vector<CourtFile> files = {
        {"IDE.TXT", "IDE", ide(), &BC_Ide},
        {"ORGAO.TXT", "ORGAO", orgao(), &BC_Orgao},
        {"REC{MM}{AA}.txt", "BC_RECMMAA", rec(), &BC_RECMMAA},
        {"ARC{MM}{AA}.TXT", "BC_ARCMMAA", arc(), &BC_ARCMMAA},
        {"DSP{MM}{AA}.TXT", "BC_DSPMMAA", dsp(), &BC_DSPMMAA},
        {"AOC{MM}{AA}.TXT", "BC_AOCMMAA", aoc(), &BC_AOCMMAA},
        {"COB{MM}{AA}.TXT", "BC_COBMMAA", cob(), &BC_COBMMAA},
        {"EMP{MM}{AA}.TXT", "BC_EMPMMAA", emp(), &BC_EMPMMAA},
        {"ANL{MM}{AA}.TXT", "BC_ANLMMAA", anl(), &BC_ANLMMAA},
        {"CTB{MM}{AA}.TXT", "BC_CTBMMAA", ctb(), &BC_CTBMMAA},
        {"NTF{MM}{AA}.TXT", "BC_NTFMMAA", ntf(), &BC_NTFMMAA},
        {"CON{MM}{AA}.TXT", "BC_CONMMAA", con(), &BC_CONMMAA},
        {"EXT{MM}{AA}.TXT", "BC_EXTMMAA", ext(), &BC_EXTMMAA},
        {"LQD{MM}{AA}.TXT", "BC_LQDMMAA", lqd(), &BC_LQDMMAA},
        {"ALQ{MM}{AA}.TXT", "BC_ALQMMAA", alq(), &BC_ALQMMAA},
        {"OPS{MM}{AA}.TXT", "BC_OPSMMAA", ops(), &BC_OPSMMAA},
        {"AOP{MM}{AA}.TXT", "BC_AOPMMAA", aop(), &BC_AOPMMAA},
        {"RSP{MM}{AA}.TXT", "BC_RSPMMAA", rsp(), &BC_RSPMMAA},
    };
    // clang-format on
    return files;
}

// Returns the first entry in table order whose code matches, ignoring case, or nullptr if none
// does.
const CourtFile* BalanceFiles::find(const QString& code) {
    for (const CourtFile& f : all())
        if (f.code().compare(code, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Throws std::logic_error for an unknown code. The writers shown pass literal codes such as "REC"
// and "RSP".
const CourtFile& BalanceFiles::file(const char* code) {
    const CourtFile* f = find(QLatin1String(code));
    if (!f)
        throw std::logic_error(std::string("no balance file ") + code);
    return *f;
}

// Returns a pointer into the static table, or nullptr when the code is unknown.
const FileLayout* BalanceFiles::layout(const QString& code) {
    const CourtFile* f = find(code);
    return f ? &f->layout : nullptr;
}
