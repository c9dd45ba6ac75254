/*
 * Describes the fixed-width layout of the planning file. For each record type it lists the fields
 * in column order, with their start column counted from 1, width, kind and, for amounts,
 * separator. Every record ends at column 344, the file's fixed line length, because its trailing
 * blanks run up to it. planningFile keeps the layout in one static CourtFile, together with the
 * name pattern, the PPA generator and the value 11.
 */
#include "planning/PlanningLayout.h"

#include "planning/PPA.h"

namespace {

using K = FieldKind;
using R = FieldRole;
using S = Separator;
using namespace LayoutFields;

// Amount fields default to a decimal point; only the physical goals of "21" pass a comma.
FieldLayout amt(const char* name, int pos, int width, S sep = S::Point) {
    return {name, pos, width, K::Amount, nullptr, sep};
}

// Program, organ, unit, function, subfunction, the action's nature and number: columns 3–19.
std::vector<FieldLayout> action(const char* recordType) {
    // Each action record continues at column 20 after these fields.
    return {type(recordType),        txt("CODPROGRAMA", 3, 4), txt("CODORGAO", 7, 2),
            txt("CODUNIDADE", 9, 2), txt("CODFUNCAO", 11, 2),  txt("CODSUBFUNCAO", 13, 3),
            txt("NATUREZA", 16, 1),  txt("PROJATIV", 17, 3)};
}

std::vector<FieldLayout> operator+(std::vector<FieldLayout> a, std::vector<FieldLayout> b) {
    // Appends b after a, so an action prefix and a record's own tail form one field list.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

FileLayout build() {
    // Each record's last field ends here. For example, "99" has its type and then 342 blanks from
    // column 3, and 3 + 342 − 1 = 344.
    const int fixed = 344;
    // "10", "11", "30" and "31" carry an extra true; these are the four types whose generators
    // write a placeholder line when their query is empty. Record "01" replaces the type with a
    // 12-character literal at column 1. Its DTPUBLICACAOPPA appears twice, at 25 and 33, and its
    // DTPUBLICACAOLDO appears twice, at 47 and 55.
    return {QStringLiteral("PPALOA"),
            {{"00",
              0,
              {type("00"), dig("CODMUNIC", 3, 4), txt("NOMEMUNICIPIO", 7, 50),
               dig("CNPJ", 57, 14, R::TaxId), txt("NOMEPREFEITO", 71, 45),
               dig("CPFPREFEITO", 116, 11, R::TaxId), txt("PRESIDENTECAMARA", 127, 45),
               dig("CPFPRESIDENTECAMARA", 172, 11, R::TaxId), txt("NOMECONTADOR", 183, 45),
               dig("CPFCONTADOR", 228, 11, R::TaxId), txt("CRCCONTADOR", 239, 11),
               txt("UFCRCCONTADOR", 250, 2), blanks(252, 93)}},
             {"01",
              0,
              {lit("TIPOREGISTRO", 1, 12, "01PPALOA    "),
               txt("EXERCICIO", 13, 4),
               blanks(17, 2),
               dig("LEIPPA", 19, 6),
               dateOrZeros("DTPUBLICACAOPPA", 25),
               dateOrZeros("DTPUBLICACAOPPA", 33),
               dig("LEILDO", 41, 6),
               dateOrZeros("DTPUBLICACAOLDO", 47),
               dateOrZeros("DTPUBLICACAOLDO", 55),
               dig("LEILOA", 63, 6),
               dateOrZeros("DTLEI", 69),
               dateOrZeros("DTPUBLICACAO", 77),
               amt("PERCENTUAL", 85, 6),
               lit("PERCENTUAL2", 91, 6, "000.00"),
               lit("PERCENTUAL3", 97, 6, "000.00"),
               lit("CONSTANTE", 103, 6, "000000"),
               lit("DATA2", 109, 8, "00000000"),
               lit("DATA3", 117, 8, "00000000"),
               {"DATAGERACAO", 125, 8, K::Date},
               blanks(133, 212)}},
             {"10",
              0,
              {type("10"), txt("CODORGAO", 3, 2), txt("DESCORGAO", 5, 50), dig("TIPOORGAO", 55, 2),
               blanks(57, 288)},
              true},
             {"11",
              0,
              {type("11"), txt("CODORGAO", 3, 2), txt("CODUNIDADE", 5, 2),
               txt("DESCUNIDADE", 7, 50), blanks(57, 288)},
              true},
             {"20",
              0,
              {type("20"), txt("CODPROGRAMA", 3, 4), txt("NOMEPROGRAMA", 7, 50),
               txt("OBJETIVO", 57, 230), amt("META01", 287, 12), amt("META02", 299, 12),
               amt("META03", 311, 12), amt("META04", 323, 12), blanks(335, 10)}},
             {"21", 0,
              action("21") +
                  std::vector<FieldLayout>{
                      lit("CONSTANTE", 20, 1, "1"), txt("DESCRICAO", 21, 200),
                      txt("PRODUTO", 221, 30), txt("UNIDADEMEDIDA", 251, 15),
                      amt("METAFISICA01", 266, 4, S::Comma), amt("METAFISICA02", 270, 4, S::Comma),
                      amt("METAFISICA03", 274, 4, S::Comma), amt("METAFISICA04", 278, 4, S::Comma),
                      amt("VALOR01", 282, 12), amt("VALOR02", 294, 12), amt("VALOR03", 306, 12),
                      amt("VALOR04", 318, 12), blanks(330, 15)}},
             {"22", 0,
              action("22") + std::vector<FieldLayout>{txt("ELEMENTO", 20, 6),
                                                      amt("RECURSO", 26, 12), blanks(38, 307)}},
             {"23", 0,
              action("23") + std::vector<FieldLayout>{txt("ELEMENTO", 20, 6), dig("FONTE", 26, 2),
                                                      amt("RECURSO", 28, 12), blanks(40, 305)}},
             {"30",
              0,
              {type("30"), txt("CODORGAO", 3, 2), amt("VLPREVISTOTOTAL", 5, 12), blanks(17, 328)},
              true},
             {"31",
              0,
              {type("31"), txt("CODORGAO", 3, 2), txt("RUBRICA", 5, 8),
               txt("ESPECIFICACAO", 13, 100), amt("VLPREVISTOTOTAL", 113, 12), blanks(125, 220)},
              true},
             {"39", 0, {type("39"), amt("VLTOTALRECEITA", 3, 12), blanks(15, 330)}},
             {"99", 0, {type("99"), blanks(3, 342)}}},
            true,
            false,
            fixed};
}

}  // namespace

const FileLayout& planningLayout() {
    // Reads through planningFile, so the layout is built only once.
    return planningFile().layout;
}

const CourtFile& planningFile() {
    // A function-local static, so build runs on the first call and every later call gets the same
    // object.
    static const CourtFile file{QStringLiteral("PPALOA{AAAA}.txt"), QStringLiteral("PPALOA{AAAA}"),
                                build(), &PPA, 11};
    return file;
}
