/*
 * Writes the header records "00" and "01" of the planning file. "00" takes every value from the
 * first row of the municipality parameter file. "01" takes the laws, dates and percentage from the
 * first PARAMORC row and the year from the first CADCLI row. Blank or unfitting values are handed
 * to Record with their source table and column, and the field gets zeros or nothing instead.
 */
#include "planning/PPA_REGISTRO00.h"

#include "output/NumberFormat.h"
#include "output/Record.h"
#include "params/DataPacket.h"
#include "planning/PlanningFields.h"
#include "planning/PlanningLine.h"
#include "run/RunContext.h"

using namespace PlanningFields;

namespace {

const QString kXml = QStringLiteral("XML");
const QString kParamOrc = QStringLiteral("PARAMORC");

}  // namespace

void PPA_REGISTRO00(RunContext& c) {
    const DataPacket munic = c.municFile();
    // The file's fields are named as the layout's.
    auto value = [&](const char* field) {
        // Only the first row counts. An empty file gives empty text for every field instead of
        // failing.
        return munic.rowCount() > 0 ? munic.text(0, QString::fromLatin1(field)) : QString();
    };
    Record r(c.arquivo(), QStringLiteral("00"));
    auto name = [&](const char* field) {
        PlanningLine::requiredText(r, field, value(field), kXml, QString::fromLatin1(field));
    };
    // Written as its rule gives it, not padded; nothing at all when blank.
    auto unpadded = [&](const char* field, const QString& written) {
        r.formatted(field,
                    r.empty(written, kXml, QString::fromLatin1(field)) ? QString() : written);
    };

    // A code "52" in the 4-wide field becomes "0052".
    r.formatted("CODMUNIC", municipalityCode(value("CODMUNIC"), r.width("CODMUNIC")));
    name("NOMEMUNICIPIO");
    // Punctuation goes before the cut: "01.234.567/0001-89" keeps its 14 digits.
    unpadded("CNPJ", documentNumber(value("CNPJ"), r.width("CNPJ")));
    name("NOMEPREFEITO");
    unpadded("CPFPREFEITO", documentNumber(value("CPFPREFEITO"), r.width("CPFPREFEITO")));
    name("PRESIDENTECAMARA");
    unpadded("CPFPRESIDENTECAMARA", documentDigits(value("CPFPRESIDENTECAMARA")));
    name("NOMECONTADOR");
    unpadded("CPFCONTADOR", documentNumber(value("CPFCONTADOR"), r.width("CPFCONTADOR")));
    name("CRCCONTADOR");
    // The state is cut to the field's width of 2.
    unpadded("UFCRCCONTADOR", value("UFCRCCONTADOR").left(r.width("UFCRCCONTADOR")));
    r.write();
    // Each record type advances the run's progress once.
    PlanningLine::step(c);
}

void PPA_REGISTRO01(RunContext& c) {
    const auto paramorc = c.transaction().first(QStringLiteral("select * from paramorc"));
    // Without a PARAMORC row, neither the record nor a step is written.
    if (!paramorc)
        return;
    const auto cliente = c.transaction().first(QStringLiteral("select * from cadcli"));
    Record r(c.arquivo(), QStringLiteral("01"));
    // A law "123" in the 6-wide field becomes "000123". A blank one becomes "000000" and is
    // reported under its PARAMORC column.
    auto law = [&](const char* field, const char* column) {
        bool empty = false;
        r.formatted(field,
                    lawNumber(paramorc->text(QString::fromLatin1(column)), r.width(field), &empty));
        if (empty)
            r.missing(kParamOrc, QString::fromLatin1(column));
    };
    // A blank date becomes "00000000" and is reported under its PARAMORC column.
    auto day = [&](const char* field, const char* column) {
        bool empty = false;
        r.formatted(field, date(paramorc->text(QString::fromLatin1(column)), &empty));
        if (empty)
            r.missing(kParamOrc, QString::fromLatin1(column));
    };

    // A missing CADCLI row leaves the year empty.
    r.formatted("EXERCICIO", cliente ? cliente->text(QStringLiteral("MEXER")) : QString());
    law("LEIPPA", "LEI_PPA");
    day("DTPUBLICACAOPPA", "DTPUBLICACAO_PPA");
    day("DTPUBLICACAOPPA", "DTPUBLICACAO_PPA");
    law("LEILDO", "LEI_LDO");
    day("DTPUBLICACAOLDO", "DTPUBLICACAO_LDO");
    day("DTPUBLICACAOLDO", "DTPUBLICACAO_LDO");
    law("LEILOA", "LEI");
    day("DTLEI", "DTLEI");
    day("DTPUBLICACAO", "DTPUBLICACAO");
    bool fits = true;
    r.formatted("PERCENTUAL", percentage(paramorc->value(QStringLiteral("PERCE")), &fits));
    // A percentage with more than three integer digits is still written, and is reported as
    // invalid under PERCE.
    r.invalid(!fits, kParamOrc, QStringLiteral("PERCE"));
    r.formatted("DATAGERACAO", NumberFormat::shortDate(c.today()));
    r.write();
    PlanningLine::step(c);
}
