/*
 * Writes one type-10 RSP record for each commitment group of the entity on DESDIS cards with EXTRA
 * 'S' whose BALCO starts with 3211, then closes the file. The SQL is built from three macros, so
 * the commitment query, the single cancellation lookup and the bulk cancellation query share the
 * same origin columns, joins, filters and grouping, and so produce matching DOTORIG codes. All
 * commitments are read first to size the progress bar. Each row then finds its cancellation either
 * in a map loaded once per run or through the per-commitment statement, as setBasedReading and the
 * entity code decide. Every field is checked and logged through Record before the record is
 * written.
 */
#include "balance/BC_RSPMMAA.h"

#include <optional>
#include <vector>

#include "balance/BalanceFiles.h"
#include "db/KeyedRows.h"
#include "output/Fields.h"
#include "output/Record.h"
#include "run/RunContext.h"

namespace {

// The head of the select list: the organ from B.PODER, then two origin codes built from substrings
// of CODLO_ANT, CFPRO_ANT and CATEC_ANT, with COALESCE filling any missing piece with zeros.
// DOTORIG2001 is 4+2+5+4+1+1+2+2 = 21 characters and DOTORIG2002 is 4+2+2+3+4+1+1+2+2+2 = 23, the
// widths of those two fields in the RSP layout. The fragment ends in a comma so that each query
// can append its own columns.
#define RSP_ORIGIN_COLUMNS                                                                        \
    "SELECT B.PODER AS CODORGAO,COALESCE(SUBSTRING(A.CODLO_ANT FROM 1 FOR "                       \
    "4),'0000')||COALESCE(SUBSTRING(A.CFPRO_ANT FROM 1 FOR "                                      \
    "2),'00')||'00000'||COALESCE(SUBSTRING(A.CFPRO_ANT FROM 13 FOR "                              \
    "4),'0000')||COALESCE(SUBSTRING(A.CATEC_ANT FROM 1 FOR "                                      \
    "1),'0')||COALESCE(SUBSTRING(A.CATEC_ANT "                                                    \
    "FROM 3 FOR 1),'0')||COALESCE(SUBSTRING(A.CATEC_ANT FROM 5 FOR "                              \
    "2),'00')||COALESCE(SUBSTRING(A.CATEC_ANT FROM 8 FOR 2),'00') AS "                            \
    "DOTORIG2001,COALESCE(SUBSTRING(A.CFPRO_ANT FROM 8 FOR 4),'0000')||COALESCE(SUBSTRING(A."     \
    "CODLO_ANT FROM 3 FOR 2),'00')||COALESCE(SUBSTRING(A.CFPRO_ANT FROM 1 FOR "                   \
    "2),'00')||COALESCE(SUBSTRING(A.CFPRO_ANT FROM 4 FOR 3),'000')||COALESCE(SUBSTRING(A."        \
    "CFPRO_ANT FROM 13 FOR 4),'0000')||COALESCE(SUBSTRING(A.CATEC_ANT FROM 1 FOR "                \
    "1),'0')||COALESCE(SUBSTRING(A.CATEC_ANT FROM 3 FOR 1),'0')||COALESCE(SUBSTRING(A.CATEC_ANT " \
    "FROM 5 FOR 2),'00')||COALESCE(SUBSTRING(A.CATEC_ANT FROM 8 FOR "                             \
    "2),'00')||COALESCE(SUBSTRING(A.CATEC_ANT FROM 11 FOR 2),'00') AS DOTORIG2002,"

// Joins each expense row to its supplier and its card and keeps only cards marked EXTRA whose
// BALCO starts with 3211. The fragment ends in AND so that each query can append its own
// conditions.
#define RSP_FROM                                                                                 \
    " FROM DESPES  A INNER JOIN DESFOR D ON D.CODIF = A.CODIF INNER JOIN DESDIS B ON B.FICHA = " \
    "A.FICHA WHERE B.EXTRA = 'S' AND SUBSTRING(B.BALCO FROM 1 FOR 4) = '3211' AND "

// Groups by every substring behind the two origin codes, plus number, date and supplier name. One
// row therefore sums all entries that share these values, and a commitment whose entries differ in
// date or name gives several rows.
#define RSP_GROUPING                                                                         \
    "GROUP BY B.PODER,SUBSTRING(A.CODLO_ANT FROM 1 FOR 4),SUBSTRING(A.CFPRO_ANT FROM 1 FOR " \
    "2),SUBSTRING(A.CFPRO_ANT FROM 13 FOR 4),SUBSTRING(A.CATEC_ANT FROM 1 FOR "              \
    "1),SUBSTRING(A.CATEC_ANT FROM 3 FOR 1),SUBSTRING(A.CATEC_ANT FROM 5 FOR "               \
    "2),SUBSTRING(A.CATEC_ANT FROM 8 FOR 2),SUBSTRING(A.CFPRO_ANT FROM 8 FOR "               \
    "4),SUBSTRING(A.CODLO_ANT FROM 3 FOR 2),SUBSTRING(A.CFPRO_ANT FROM 1 FOR "               \
    "2),SUBSTRING(A.CFPRO_ANT FROM 4 FOR 3),SUBSTRING(A.CFPRO_ANT FROM 13 FOR "              \
    "4),SUBSTRING(A.CATEC_ANT FROM 1 FOR 1),SUBSTRING(A.CATEC_ANT FROM 3 FOR "               \
    "1),SUBSTRING(A.CATEC_ANT FROM 5 FOR 2),SUBSTRING(A.CATEC_ANT FROM 8 FOR "               \
    "2),SUBSTRING(A.CATEC_ANT FROM 11 FOR 2),A.NEMPG,A.DATAE,D.NOME"

// Takes only positive VADEM. In each group, the sum of VADEM is the original amount and the sum of
// VAPAG is the amount paid. The only parameter is the entity.
const char* const kCommitments = RSP_ORIGIN_COLUMNS
    "A.NEMPG AS EMPENHO,A.DATAE AS DATAEMPENHO,D.NOME AS NOMECREDOR,SUM(A.VADEM) AS "
    "VLRORIGINAL,SUM(A.VAPAG) AS VLRPAGO" RSP_FROM "A.VADEM > 0 AND B.EMPRESA = ? " RSP_GROUPING
    " ";

// The commitment's own cancellation: same organ and appropriation of origin, same entity and
// commitment number.
const char* const kCancellation = RSP_ORIGIN_COLUMNS
    "A.NEMPG AS NUMCANCELA,A.DATAE AS DATACANCELA,SUM(A.VADEM) AS VLRCANCEL" RSP_FROM
    "A.VADEM < 0 AND B.PODER = ? AND B.EMPRESA = ? AND A.NEMPG = ? AND "
    "COALESCE(SUBSTRING(A.CODLO_ANT FROM 1 FOR 4),'0000')||     COALESCE(SUBSTRING(A.CFPRO_ANT "
    "FROM 1 FOR 2),'00')||     '00000'||     COALESCE(SUBSTRING(A.CFPRO_ANT FROM 13 FOR "
    "4),'0000')||    COALESCE(SUBSTRING(A.CATEC_ANT FROM 1 FOR 1),'0')||    "
    "COALESCE(SUBSTRING(A.CATEC_ANT FROM 3 FOR 1),'0')||    COALESCE(SUBSTRING(A.CATEC_ANT FROM 5 "
    "FOR 2),'00')||    COALESCE(SUBSTRING(A.CATEC_ANT FROM 8 FOR 2),'00') = ? AND "
    "COALESCE(SUBSTRING(A.CFPRO_ANT FROM 8 FOR 4),'0000')||    COALESCE(SUBSTRING(A.CODLO_ANT "
    "FROM 3 FOR 2),'00')||    COALESCE(SUBSTRING(A.CFPRO_ANT FROM 1 FOR 2),'00')||    "
    "COALESCE(SUBSTRING(A.CFPRO_ANT FROM 4 FOR 3),'000')||    COALESCE(SUBSTRING(A.CFPRO_ANT FROM "
    "13 FOR 4),'0000')||    COALESCE(SUBSTRING(A.CATEC_ANT FROM 1 FOR 1),'0')||    "
    "COALESCE(SUBSTRING(A.CATEC_ANT FROM 3 FOR 1),'0')||    COALESCE(SUBSTRING(A.CATEC_ANT FROM 5 "
    "FOR 2),'00')||    COALESCE(SUBSTRING(A.CATEC_ANT FROM 8 FOR 2),'00')||    "
    "COALESCE(SUBSTRING(A.CATEC_ANT FROM 11 FOR 2),'00') = ? " RSP_GROUPING;

// Every cancellation of the entity at once, in the same groups sorted the same way: the
// cancellations of one commitment come in the order of its own lookup, so its first is the
// lookup's.
const char* const kCancellations = RSP_ORIGIN_COLUMNS
    "A.NEMPG AS NUMCANCELA,A.DATAE AS DATACANCELA,SUM(A.VADEM) AS VLRCANCEL" RSP_FROM
    "A.VADEM < 0 AND B.EMPRESA = ? " RSP_GROUPING;

}  // namespace

void BC_RSPMMAA(RunContext& c) {
    // The maximum is two until the commitment rows are counted, when it is reset to their number.
    c.p1().reset(2);
    c.openFile(BalanceFiles::file("RSP"));

    const QString empresa = c.entity.text(QStringLiteral("EMPRESA"));
    Statement commitments = c.transaction().prepare(QLatin1String(kCommitments));
    // Serves the per-commitment lookup. Its five parameters, in order, are organ, entity,
    // commitment number, DOTORIG2001 and DOTORIG2002.
    Statement cancellation = c.transaction().prepareWhenUsed(QLatin1String(kCancellation));
    KeyedRows cancellations;
    // An entity without a code finds nothing; the lookup keeps that case.
    const bool setBased = c.setBasedReading && !empresa.isEmpty();
    if (setBased) {
        using K = KeyedRows::Kind;
        Statement all = c.transaction().prepare(QLatin1String(kCancellations));
        // The key columns follow the order of the key built for each commitment: organ, number
        // read as an integer, then the two origin codes.
        cancellations.load(all, {empresa},
                           {{"CODORGAO", K::Text},
                            {"NUMCANCELA", K::Integer},
                            {"DOTORIG2001", K::Text},
                            {"DOTORIG2002", K::Text}});
    }
    auto cancellationOf = [&](const QString& organ, const QString& nempg, const QString& origin1,
                              const QString& origin2) -> std::optional<DbRow> {
        // The map key and the five statement parameters are both passed along with setBased. The
        // key must keep the order of the load's key columns, and the parameters must keep the
        // order of the placeholders in kCancellation.
        return cancellations.firstGroupOr(cancellation, {organ, nempg, origin1, origin2},
                                          {organ, empresa, nempg, origin1, origin2}, setBased);
    };
    // The rows are read in full so their count can set the maximum. The extra step is the one
    // taken after the loop.
    const std::vector<DbRow> rows = commitments.rows({empresa});
    c.p1().reset(int(rows.size()) + 1);

    const QString despes = QStringLiteral("DESPES");
    const QString vadem = QStringLiteral("VADEM");
    for (const DbRow& row : rows) {
        Record r(c.arquivo(), QStringLiteral("10"));
        // EMPENHO is six columns wide in the RSP layout. A longer number is cut to that width here
        // and marked invalid before the write.
        const int commitmentWidth = r.width("EMPENHO");
        const QString dotorig2001 = row.text(QStringLiteral("DOTORIG2001"));
        const QString dotorig2002 = row.text(QStringLiteral("DOTORIG2002"));
        const QString nempg = row.text(QStringLiteral("EMPENHO"));
        r.empty(nempg.left(commitmentWidth), despes, QStringLiteral("NEMPG"));
        // For example, 1234567 is cut to 123456 for the field and marked invalid, because 7 > 6.
        // NUMERO then takes its last three characters, 456.
        const QString empenho = Fields::number(nempg.left(commitmentWidth), commitmentWidth);
        const QString dataEmpenho = row.text(QStringLiteral("DATAEMPENHO"));
        r.empty(dataEmpenho, despes, QStringLiteral("DATAE"));
        // The name is cut to its field width before the empty check, so the check and the field
        // see the same text.
        const QString nome = row.text(QStringLiteral("NOMECREDOR")).left(r.width("NOMECREDOR"));
        r.empty(nome, QStringLiteral("DESFOR"), QStringLiteral("NOME"));
        // The original amount fills two fields with one text, logged once.
        const QString original = Fields::signedAmount(
            c.arquivo().fixedAmount(row.value(QStringLiteral("VLRORIGINAL")).toDecimal(), 9,
                                    r.type(), r.sequence(), despes, vadem),
            r.width("VLRORIGINAL"));
        r.formatted("VLRORIGINAL", original).formatted("VLRORIGINAL", original);
        // The amount paid goes through Record's own amount path, logged against DESPES.VAPAG.
        r.amount("VLRPAGO", row.value(QStringLiteral("VLRPAGO")).toDecimal(), despes,
                 QStringLiteral("VAPAG"));

        // The row's own organ, from B.PODER, keys the lookup, while the CODORGAO field written
        // below comes from c.CodEntidade.
        const auto cancel =
            cancellationOf(row.text(QStringLiteral("CODORGAO")), nempg, dotorig2001, dotorig2002);
        // With no cancellation, the date is an empty string and the amount a default Decimal.
        // DATACANCELA is a dateOrZeros field in the layout.
        const QString dataCancela =
            cancel ? cancel->text(QStringLiteral("DATACANCELA")) : QString();
        r.empty(dataCancela, despes, QStringLiteral("DATAE"));
        // The number: the last three digits of the padded commitment.
        const QString number = empenho.right(r.width("NUMERO"));
        r.empty(number, despes, QStringLiteral("NEMPG"));
        r.amount("VLRCANCEL",
                 cancel ? cancel->value(QStringLiteral("VLRCANCEL")).toDecimal() : Decimal(),
                 despes, vadem);

        // Marked here, after all the cut values have been used, so an over-long number is still
        // written in its cut form.
        r.invalid(nempg.size() > commitmentWidth, despes, QStringLiteral("NEMPG"));
        // The remaining fields are filled by this chain. The three amounts were already set above,
        // so write() gets a complete record.
        r.number("CODORGAO", c.CodEntidade, QStringLiteral("TABEMPRESA"),
                 QStringLiteral("CODAUDESP"))
            .formatted("DOTORIG2001", dotorig2001)
            .formatted("DOTORIG2002", dotorig2002)
            .formatted("EMPENHO", empenho)
            .number("DATAEMPENHO", dataEmpenho, despes, QStringLiteral("DATAE"))
            .text("NOMECREDOR", nome)
            .number("DATACANCELA", dataCancela, despes, QStringLiteral("DATAE"))
            .number("NUMERO", number, despes, QStringLiteral("NEMPG"))
            .write();
        c.p1().step();
    }
    // The extra step reserved when the maximum was set, taken once every record is written.
    c.p1().step();
    // Closes the file only after the loop, including when there are no commitment rows.
    c.arquivo().finish();
}
