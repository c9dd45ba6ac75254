/*
 * Gives the key that matches a record of a court file with its own record in another delivery. A
 * fixed table holds the keys declared for each file and record type. `of` looks there first and
 * builds a key from the record's layout only when the pair is not listed.
 */
#include "app/RecordKeys.h"

#include <map>

namespace {

// These are the seven action codes, in the order ActionCodes writes them, that open the key of
// each record reported by action. DSP and AOC extend them with element, source or alteration
// fields.
const QStringList kAction = {"CODPROGRAMA",  "CODORGAO", "CODUNIDADE", "CODFUNCAO",
                             "CODSUBFUNCAO", "NATUREZA", "NROPROJATIV"};

// "FILE:TYPE" → key.
const std::map<QString, RecordKeys::Key>& declared() {
    using K = RecordKeys::Key;
    // Built once, on the first call. AOC's 90 and 91 share the group 90-91 under the type 10
    // record before them. AOC:12 and ANL:11 key only their source, under their parent.
    static const std::map<QString, K> keys = {
        {"ORGAO:10", K{"10", {"CODAUDESP"}, {}}},
        {"REC:10", K{"10", {"CODORGAO", "RUBRICA"}, {}}},
        {"DSP:10", K{"10", kAction, {}}},
        {"DSP:11", K{"11", kAction + QStringList{"ELEMENTO"}, {}}},
        {"DSP:12", K{"12", kAction + QStringList{"ELEMENTO", "FONTEREC"}, {}}},
        {"AOC:10", K{"10", kAction, {}}},
        {"AOC:11",
         K{"11",
           kAction + QStringList{"ELEMENTO", "DTALTERACAO", "NUMEROALTERACAO", "TIPOALTERACAO"},
           {}}},
        {"AOC:12", K{"12", QStringList{"FONTE"}, "11"}},
        {"AOC:90", K{"90-91", {}, "10"}},
        {"AOC:91", K{"90-91", {}, "10"}},
        {"COB:10", K{"10", {"CODORGAO", "CODUNIDADE", "CODOBRA", "ANOOBRA"}, {}}},
        {"EMP:10", K{"10", {"NROEMPENHO"}, {}}},
        {"EMP:11", K{"11", {"NROEMPENHO", "FONTE"}, {}}},
        {"EMP:12", K{"12", {"NROEMPENHO", "CODOBRA"}, {}}},
        {"ANL:10", K{"10", {"NROEMPENHO", "NROANULACAO", "DTANULACAO"}, {}}},
        {"ANL:11", K{"11", {"FONTE"}, "10"}},
        {"ANL:12", K{"12", {"NROEMPENHO", "DATAANULA", "CODOBRA"}, {}}},
        {"CTB:10", K{"10", {"CODORGAO", "BANCO", "AGENCIA", "CONTA"}, {}}},
        {"NTF:10", K{"10", {"EMPENHO", "NOTA", "SERIE"}, {}}},
        {"CON:10", K{"10", {"EMPENHO", "CONTRATO"}, {}}},
        {"LQD:10", K{"10", {"EMPENHO", "NROLIQUIDACAO", "DTLIQ"}, {}}},
        {"ALQ:10", K{"10", {"EMPENHO", "NROLIQUIDACAO", "DTANULACAO"}, {}}},
        {"OPS:10", K{"10", {"EMPENHO", "ORDEM_PAGAMENTO"}, {}}},
        {"OPS:11",
         K{"11", {"EMPENHO", "ORDEM_PAGAMENTO", "BANCO", "AGENCIA", "CONTA", "CHEQUE"}, {}}},
        {"AOP:10", K{"10", {"EMPENHO", "ORDEM_PAGAMENTO", "NROANULACAO", "DATAANULACAO"}, {}}},
        {"RSP:10", K{"10", {"EMPENHO", "DATAEMPENHO", "DOTORIG2001"}, {}}},
    };
    return keys;
}

}  // namespace

RecordKeys::Key RecordKeys::of(const FileLayout& file, const RecordLayout& record) {
    // Looked up as file code, colon, record type: DSP and record type 11 give DSP:11.
    const auto it = declared().find(file.code + u':' + QLatin1String(record.type));
    if (it != declared().end())
        return it->second;
    Key k{QLatin1String(record.type), {}, {}};
    for (const FieldLayout& f : record.fields) {
        // The type literal in the first position, amounts, blanks and the sequence are left out of
        // a derived key. For example, fields type literal, CODORGAO and an amount VALOR give the
        // key fields CODORGAO only. A name seen twice is kept once, in first-seen order.
        const bool isType = f.pos == 1 && f.kind == FieldKind::Literal;
        if (isType || f.kind == FieldKind::Amount || f.kind == FieldKind::Blanks ||
            f.kind == FieldKind::Sequence)
            continue;
        if (!k.fields.contains(QLatin1String(f.name)))
            k.fields << QLatin1String(f.name);
    }
    return k;
}
