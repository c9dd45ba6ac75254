#include "balance/BC_Orgao.h"

#include "balance/BalanceFiles.h"
#include "output/Record.h"
#include "params/ParamFiles.h"
#include "run/RunContext.h"

namespace {

enum class Source { Entity, Organ };
enum class Rule {
    Number,      // zero-filled on the left, zeros when blank; a longer text is written whole
    Text,        // cut or padded with blanks
    PostalCode,  // as Text, but zeros when blank
};

struct OrgaoField {
    const char* field;  // the layout's field and the source's column
    Source source;
    Rule rule;
    const char* logTable;
    const char* logColumn;
};

// The fields of record "10" in the order their problems are logged.
constexpr OrgaoField kFields[] = {
    {"CODAUDESP", Source::Entity, Rule::Number, "TABEMPRESA", "CODAUDESP"},
    {"CPFGESTOR", Source::Organ, Rule::Number, "XML_ORGAO", "CPFGESTOR"},
    {"NOME", Source::Entity, Rule::Text, "TABEMPRESA", "NOME"},
    {"TIPO", Source::Entity, Rule::Number, "TABEMPRESA", "TIPO"},
    {"CNPJORGAO", Source::Organ, Rule::Number, "TABEMPRESA", "CGC"},
    {"NOMEGESTOR", Source::Organ, Rule::Text, "XML_ORGAO", "NOMEGESTOR"},
    {"LOGRARESGESTOR", Source::Organ, Rule::Text, "XML_ORGAO", "LOGRARESGESTOR"},
    {"SETORLOGRAGESTOR", Source::Organ, Rule::Text, "XML_ORGAO", "SETORLOGRAGESTOR"},
    {"CIDADELOGRAGESTOR", Source::Organ, Rule::Text, "XML_ORGAO", "CIDADELOGRAGESTOR"},
    {"UFCIDADELOGRAGESTOR", Source::Organ, Rule::Text, "XML_ORGAO", "UFCIDADELOGRAGESTOR"},
    {"CEPLOGRAGESTOR", Source::Organ, Rule::PostalCode, "XML_ORGAO", "CEPLOGRAGESTOR"},
    {"NOMECONTADOR", Source::Organ, Rule::Text, "XML_ORGAO", "NOMECONTADOR"},
    {"CPFCONTADOR", Source::Organ, Rule::Number, "XML_ORGAO", "CPFCONTADOR"},
    {"CRCCONTADOR", Source::Organ, Rule::Number, "XML_ORGAO", "CRCCONTADOR"},
    {"UFCRCCONTADOR", Source::Organ, Rule::Text, "XML_ORGAO", "UFCRCCONTADOR"},
    {"NOMECONTROLEINTERNO", Source::Organ, Rule::Text, "XML_ORGAO", "NOMECONTROLEINTERNO"},
    {"CPFCONTROLEINTERNO", Source::Organ, Rule::Number, "XML_ORGAO", "CPFCONTROLEINTERNO"},
};

}  // namespace

void BC_Orgao(RunContext& c) {
    c.p1().reset(1);
    c.openFile(BalanceFiles::file("ORGAO"));

    const DataPacket orgao = c.orgaoFile();
    const int row = ParamFiles::findOrgaoRow(orgao, c.CodEntidade);
    Record r(c.arquivo(), QStringLiteral("10"));
    // Without a row of its own the entity gets no one's officials: another entity's manager and
    // accountant would reach the court under this entity's name.
    if (row < 0)
        c.log_erro(r.type(), r.sequence(), QStringLiteral("XML_ORGAO"), QStringLiteral("CODPODER"),
                   3);

    for (const OrgaoField& f : kFields) {
        const QString column = QString::fromLatin1(f.field);
        QString value;
        if (f.source == Source::Entity)
            value = c.entity.text(column);
        else if (row >= 0)
            value = orgao.text(row, column);
        const QString table = QString::fromLatin1(f.logTable);
        const QString logColumn = QString::fromLatin1(f.logColumn);
        const bool blank = r.empty(value, table, logColumn);
        switch (f.rule) {
            case Rule::Number:
                // A blank number is written as zeros, and still logged when wider than its field.
                if (blank)
                    r.invalid(value.size() > r.width(f.field), table, logColumn);
                r.number(f.field, blank ? QString() : value, table, logColumn);
                break;
            case Rule::Text:
                r.text(f.field, value);
                break;
            case Rule::PostalCode:
                if (blank)
                    r.number(f.field, QString(), table, logColumn);
                else
                    r.text(f.field, value);
                break;
        }
    }
    r.write();
    c.p1().step();
    c.p1().step();
    // The layout closes this file with its trailer and without a line end.
    c.arquivo().finish();
}
