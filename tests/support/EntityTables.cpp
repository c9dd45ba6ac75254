/*
 * Inserts test rows into the program's tables through the installation's exec(), one committed
 * statement per call. Each value is bound in the order of the column list. Rows with many columns
 * take their defaults from the header's structs, so a test names only the fields it cares about.
 */
#include "support/EntityTables.h"

#include "support/TestInstallation.h"

void EntityTables::entity(const Entity& e) {
    // Values are bound to placeholders, not spliced into the text, so names with accents or
    // quotes, such as CÂMARA, go in as given.
    inst_.exec(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP, CGC) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {e.empresa, e.nome, e.tipo, e.codaudesp, e.cgc});
}

void EntityTables::numberedEntity(const QString& empresa, const QString& tipo) {
    // For example, empresa "7" gives NOME "ENTIDADE 7" and CODAUDESP "7"; CGC keeps its null
    // default.
    entity({.empresa = empresa,
            .nome = QStringLiteral("ENTIDADE ") + empresa,
            .tipo = tipo,
            .codaudesp = empresa});
}

void EntityTables::client(const QString& clnt1) {
    // Only CLNT1 is given; every other column of CADCLI is left out of the insert.
    inst_.exec(QStringLiteral("INSERT INTO CADCLI (CLNT1) VALUES (?)"), {clnt1});
}

void EntityTables::card(const Card& c) {
    // Thirteen columns and thirteen values, in the same order; FICHA is the only int and is turned
    // to text before binding.
    inst_.exec(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, PODER, ORGAO, "
                              "FUNCAO, SUBFUNCAO, PROJATIV, CATEC, FONGRUPO, DOTAC, EXTRA, BALCO) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {QString::number(c.ficha), c.empresa, c.programa, c.poder, c.orgao, c.funcao,
                c.subfuncao, c.projativ, c.catec, c.fongrupo, c.dotac, c.extra, c.balco});
}

void EntityTables::commitment(const Commitment& c) {
    // codlo, cfpro and catec fill CODLO_ANT, CFPRO_ANT and CATEC_ANT. PKEMP and FICHA come from
    // ints, while PKEMPA is a QString so it can stay null for an entry that cancels nothing.
    inst_.exec(
        QStringLiteral("INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, DATAE, VADEM, "
                       "VAPAG, CODIF, CODOBRA, CONTRATO, PRODU, CODLO_ANT, CFPRO_ANT, "
                       "CATEC_ANT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {QString::number(c.pkemp), c.pkempa, QString::number(c.ficha), c.nempg, c.datae, c.vadem,
         c.vapag, c.codif, c.codobra, c.contrato, c.produ, c.codlo, c.cfpro, c.catec});
}

void EntityTables::alteration(int ficha, const QString& nlanc, const QString& dtlan,
                              const QString& valor, const QString& ie, const QString& decreto) {
    inst_.exec(QStringLiteral("INSERT INTO DESALD (FICHA, NLANC, DTLAN, VALOR, IE, DECRETO) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {QString::number(ficha), nlanc, dtlan, valor, ie, decreto});
}

void EntityTables::liquidation(int pkemp, int ficha, const QString& nempg, const QString& datae,
                               const QString& vadem) {
    // PKEMP and FICHA are ints turned to text; the date and value are bound as given.
    inst_.exec(QStringLiteral("INSERT INTO DESLIQ (PKEMP, FICHA, NEMPG, DATAE, VADEM) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {QString::number(pkemp), QString::number(ficha), nempg, datae, vadem});
}

void EntityTables::share(int pkemp, const QString& nempg, const QString& ordpg,
                         const QString& dtlan, const QString& valor) {
    // PKEMP and NEMPG tie the share to its commitment entry; ORDPG names the payment order.
    inst_.exec(QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (PKEMP, NEMPG, ORDPG, DTLAN, VALOR) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {QString::number(pkemp), nempg, ordpg, dtlan, valor});
}

void EntityTables::creditor(const QString& codif, const QString& nome, const QString& codtip,
                            const QString& insmf) {
    // Every DESFOR value is text, CODIF included, as in Commitment::codif.
    inst_.exec(
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES (?, ?, ?, ?)"),
        {codif, nome, codtip, insmf});
}

void EntityTables::work(const QString& sequencial, const QString& ano, const QString& descricao) {
    inst_.exec(QStringLiteral("INSERT INTO CADOBRA (SEQUENCIAL, ANO, DESCRICAO) VALUES (?, ?, ?)"),
               {sequencial, ano, descricao});
}

// Each of these lookup tables gets one code and its name per call.
void EntityTables::power(const QString& poder, const QString& nome) {
    inst_.exec(QStringLiteral("INSERT INTO TABPODER (PODER, NOME) VALUES (?, ?)"), {poder, nome});
}

void EntityTables::unit(const QString& poder, const QString& orgao, const QString& nome) {
    inst_.exec(QStringLiteral("INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES (?, ?, ?)"),
               {poder, orgao, nome});
}

void EntityTables::action(const QString& projativ, const QString& nome) {
    inst_.exec(QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES (?, ?)"),
               {projativ, nome});
}

void EntityTables::heading(const QString& codre, const QString& nomre) {
    inst_.exec(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES (?, ?)"), {codre, nomre});
}
