#include <QDate>
#include <QString>
#include <vector>

#include "db/Transaction.h"
#include "schema/DemoData.h"

namespace DemoData {

namespace {

struct Title {
    const char* balco;
    const char* titco;  // nullptr: an account registered without a title
};

// The chart of accounts the treasury and the extra-budgetary movements post to: cash (3111),
// banks (1112), linked accounts (312), retentions and deposits (323, 324), unpaid commitments of
// earlier years (313) and judicial consignments (3236, 3237).
const Title kTitles[] = {
    {"31110100", "CAIXA"},
    {"11120100", "BANCOS CONTA MOVIMENTO"},
    {"31210100", "BANCOS CONTA VINCULADA - CONVÊNIOS"},
    {"32311000", "CONSIGNAÇÕES - INSS RETIDO DE SERVIDORES E PRESTADORES DE SERVIÇOS"},
    {"32312000", "CONSIGNAÇÕES - IMPOSTO DE RENDA RETIDO NA FONTE"},
    {"32313000", "CONSIGNAÇÕES - ISS RETIDO NA FONTE"},
    {"32361000", "CONSIGNAÇÕES JUDICIAIS - PENSÃO ALIMENTÍCIA"},
    {"32371000", "CONSIGNAÇÕES JUDICIAIS - DEPÓSITOS"},
    {"32410000", "DEPÓSITOS E CAUÇÕES DE TERCEIROS"},
    {"31300000", "RESTOS A PAGAR PROCESSADOS"},
    {"3211001", "RESTOS A PAGAR"},
    {"32490000", nullptr},
};

// Retentions withheld from the commitments, as a share in thousandths of the entry.
struct Retention {
    const char* balco;
    int permille;
};

const Retention kRetentions[] = {
    {"32311000", 110}, {"32312000", 75}, {"32313000", 50}, {"32410000", 20}, {"32490000", 10}};

// Banco do Brasil, Caixa Econômica Federal, Bradesco.
const char* const kBanks[] = {"001", "104", "237"};

const char* const kResources[] = {"RECURSOS ORDINÁRIOS", "FUNDEB 60% - MAGISTÉRIO",
                                  "SAÚDE - ATENÇÃO BÁSICA (PAB)", "CONVÊNIO COM O ESTADO",
                                  "RECURSOS VINCULADOS AO FUNDO MUNICIPAL"};

const char* const kSuppliers[] = {
    "COMERCIAL GOIÂNIA DE ALIMENTOS LTDA",         "CONSTRUTORA PLANALTO CENTRAL LTDA",
    "PAPELARIA E LIVRARIA ALIANÇA LTDA",           "AUTO PEÇAS CERRADO LTDA",
    "DISTRIBUIDORA DE MEDICAMENTOS SÃO JOÃO LTDA", "POSTO DE COMBUSTÍVEIS CHAPADA LTDA"};

const char* const kModalities[] = {
    "PREGAO PRESENCIAL",     "MAT / SERV - CONVITE",          "OBRA TOMADA DE PRECOS",
    "DISPENSA DE LICITACAO", "MAT / SERV - TOMADA DE PRECOS", "OBRA CONCORRENCIA",
    "INEXIGIBILIDADE"};

const char* const kObjects[] = {
    "FORNECIMENTO PARCELADO DE GÊNEROS ALIMENTÍCIOS PARA A MERENDA ESCOLAR DA REDE MUNICIPAL",
    "EXECUÇÃO DE OBRA DE PAVIMENTAÇÃO ASFÁLTICA E DRENAGEM PLUVIAL NO SETOR CENTRAL",
    "AQUISIÇÃO DE MATERIAL DE EXPEDIENTE PARA AS SECRETARIAS MUNICIPAIS",
    "MANUTENÇÃO PREVENTIVA E CORRETIVA DA FROTA DE VEÍCULOS",
    "AQUISIÇÃO DE MEDICAMENTOS PARA A FARMÁCIA BÁSICA MUNICIPAL",
    "FORNECIMENTO DE COMBUSTÍVEIS PARA A FROTA MUNICIPAL"};

struct BudgetCard {
    int ficha;
    int empresa;
};

struct Entry {
    int pkemp;
    int empresa;
    QDate datae;
    qint64 cents;
};

qint64 centsOf(const DbValue& v) {
    const Decimal d = v.toDecimal();
    qint64 units = d.units();
    for (int s = d.scale(); s > 2; --s)
        units /= 10;
    for (int s = d.scale(); s < 2; ++s)
        units *= 10;
    return units;
}

int maxOf(Transaction& t, const char* sql) {
    const auto row = t.first(QString::fromLatin1(sql));
    return row ? int(row->at(0).toInteger()) : 0;
}

}  // namespace

// CONPLA, DESCON and ORDCAI; extra-budgetary revenue cards with the retentions withheld from the
// commitments; extra-budgetary appropriation cards with their commitments; suppliers with
// commitments, invoices and contracts. A few rows carry the problems the logs report: an account
// without resource, an account without title, a supplier without state, a contract without
// publication date.
void fillTreasury(Context& c) {
    auto pick = [&](int n) { return int(c.random() % quint32(n)); };
    Transaction& t = c.t;

    Statement conpla = t.prepare(QStringLiteral("INSERT INTO CONPLA (BALCO, TITCO) VALUES (?, ?)"));
    for (const Title& k : kTitles)
        conpla.execute({k.balco, k.titco ? QString::fromUtf8(k.titco) : QString()});

    // Accounts: per entity a cash account, bank accounts and a linked account, each with its
    // closing balance of the previous year and a row for each month in which cash orders moved
    // it (the month's net movement), so that CTB's sums give the opening and current balances.
    Statement descon = t.prepare(QStringLiteral(
        "INSERT INTO DESCON (EMPRESA, BANCO, AGENCIA, CONTA, BALCO, RECUR, SALDOINICIAL, SALDO, "
        "DTLAN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Statement ordcai =
        t.prepare(QStringLiteral("INSERT INTO ORDCAI (CONTA, CREDI, DEBIT) VALUES (?, ?, ?)"));
    int accountNumber = 0;
    for (int empresa = 1; empresa <= 4; ++empresa) {
        const int banks = empresa == 1 ? 2 + c.scale : 1;
        for (int a = 0; a < banks + 2; ++a) {
            const bool cash = a == 0;
            const bool linked = a == banks + 1;
            ++accountNumber;
            QString banco, agencia, conta, recur;
            const QString balco = cash     ? QStringLiteral("31110100")
                                  : linked ? QStringLiteral("31210100")
                                           : QStringLiteral("11120100");
            if (cash) {
                // The treasury's cash is kept without bank data.
                conta = QStringLiteral("CX%1").arg(empresa);
                recur = QStringLiteral("RECURSOS ORDINÁRIOS - TESOURARIA");
            } else {
                banco = QString::fromLatin1(kBanks[size_t(accountNumber) % 3]);
                agencia =
                    QStringLiteral("%1-%2").arg(1000 + accountNumber * 37).arg(accountNumber % 10);
                conta = QStringLiteral("%1-X").arg(10000 + accountNumber * 211);
                recur = QString::fromUtf8(kResources[size_t(accountNumber) % 5]);
            }
            if (empresa == 1 && a == 2) {
                // The same account number as the first bank account, at another agency of that
                // bank, with a resource of its own.
                banco = QString::fromLatin1(kBanks[size_t(accountNumber - 1) % 3]);
                agencia = QStringLiteral("%1-%2").arg(2000 + accountNumber).arg(accountNumber % 10);
                conta = QStringLiteral("%1-X").arg(10000 + (accountNumber - 1) * 211);
                recur = QStringLiteral("FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL");
            }
            if (empresa == 1 && linked)
                recur = QString();  // an account whose resource was never filled in
            const qint64 opening = qint64(50000 + pick(5000000)) * c.scale;
            descon.execute({QString::number(empresa), banco, agencia, conta, balco, recur,
                            money(opening), money(opening), isoDate(c.year - 1, 12, 31)});
            for (int month = 1; month <= 12; ++month) {
                if (pick(4) == 0)
                    continue;  // no order moved the account this month
                qint64 net = 0;
                const int orders = 1 + pick(3);
                for (int o = 0; o < orders; ++o) {
                    const qint64 value = 1000 + qint64(pick(300000)) * c.scale;
                    // Some orders only credit or only debit the account.
                    const int kind = pick(3);
                    const qint64 credit = kind == 2 ? 0 : value;
                    const qint64 debit = kind == 1 ? 0 : value * (40 + pick(80)) / 100;
                    ordcai.execute({conta, kind == 2 ? QString() : money(credit),
                                    kind == 1 ? QString() : money(debit)});
                    net += credit - debit;
                }
                descon.execute({QString::number(empresa), banco, agencia, conta, balco, recur,
                                money(0), money(net),
                                isoDate(c.year, month, QDate(c.year, month, 1).daysInMonth())});
            }
        }
    }

    // The budgetary commitment entries, from which the retentions are withheld.
    std::vector<Entry> entries;
    {
        Statement query = t.prepare(QStringLiteral(
            "SELECT A.PKEMP, B.EMPRESA, A.DATAE, A.VADEM FROM DESPES A INNER JOIN DESDIS B ON "
            "B.FICHA = A.FICHA WHERE B.EXTRA = 'N' AND A.VADEM > 0 ORDER BY A.PKEMP"));
        Cursor cursor = query.open();
        while (cursor.next()) {
            const DbRow& r = cursor.row();
            entries.push_back({int(r.at(0).toInteger()), int(r.at(1).toInteger()), r.at(2).toDate(),
                               centsOf(r.at(3))});
        }
    }
    std::vector<BudgetCard> budgetCards;
    {
        Statement query = t.prepare(
            QStringLiteral("SELECT FICHA, EMPRESA FROM DESDIS WHERE EXTRA = 'N' ORDER BY FICHA"));
        Cursor cursor = query.open();
        while (cursor.next())
            budgetCards.push_back(
                {int(cursor.row().at(0).toInteger()), int(cursor.row().at(1).toInteger())});
    }

    // Extra-budgetary revenue cards: one per retention account and entity.
    Statement recdis = t.prepare(QStringLiteral(
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR, EXTRA, BALCO) VALUES (?, ?, ?, 0, 'S', "
        "?)"));
    Statement receit = t.prepare(QStringLiteral(
        "INSERT INTO RECEIT (FICHA, DTREC, DTLAN, VAREC, PKEMP) VALUES (?, ?, ?, ?, ?)"));
    int revenueFicha = maxOf(t, "SELECT MAX(FICHA) FROM RECDIS");
    int revenueCards[5][std::size(kRetentions)] = {};
    for (int empresa = 1; empresa <= 4; ++empresa) {
        for (size_t r = 0; r < std::size(kRetentions); ++r) {
            revenueCards[empresa][r] = ++revenueFicha;
            recdis.execute({QString::number(revenueFicha), QString::number(empresa),
                            QStringLiteral("9999.%1").arg(r + 1, 2, 10, QChar(u'0')),
                            QString::fromLatin1(kRetentions[r].balco)});
        }
    }
    // Retentions, on the day of the commitment; totals per entity, month and account.
    qint64 withheld[5][13][std::size(kRetentions)] = {};
    for (const Entry& e : entries) {
        if (pick(3) != 0 || e.empresa < 1 || e.empresa > 4 || !e.datae.isValid())
            continue;
        const size_t r = size_t(pick(int(std::size(kRetentions))));
        const qint64 value = e.cents * kRetentions[r].permille / 1000;
        if (value <= 0)
            continue;
        const QString day = e.datae.toString(Qt::ISODate);
        receit.execute({QString::number(revenueCards[e.empresa][r]), day, day, money(value),
                        QString::number(e.pkemp)});
        withheld[e.empresa][e.datae.month()][r] += value;
    }

    // Extra-budgetary appropriation cards: the retentions are paid over the month after they
    // were withheld; earlier years' unpaid commitments are paid through the year.
    Statement desdis = t.prepare(QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROJATIV, "
        "CATEC, FONGRUPO, DOTAC, EXTRA, BALCO) VALUES (?, ?, '0000', '02', '01', '04', '122', "
        "'2003', '3.3.90.39.01', '01', 0, 'S', ?)"));
    Statement despes = t.prepare(QStringLiteral(
        "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, VAPAG, CODIF, CODOBRA, CONTRATO, "
        "PRODU) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int ficha = maxOf(t, "SELECT MAX(FICHA) FROM DESDIS");
    int pkemp = maxOf(t, "SELECT MAX(PKEMP) FROM DESPES");
    int nempg = maxOf(t, "SELECT MAX(NEMPG) FROM DESPES");
    const int creditors = maxOf(t, "SELECT MAX(CODIF) FROM DESFOR");
    for (int empresa = 1; empresa <= 4; ++empresa) {
        int cards[std::size(kRetentions) + 3] = {};
        const char* const extraBalcos[] = {"32311000", "32312000", "32313000", "32410000",
                                           "32490000", "32361000", "32371000", "31300000"};
        for (size_t k = 0; k < std::size(extraBalcos); ++k) {
            cards[k] = ++ficha;
            desdis.execute({QString::number(ficha), QString::number(empresa),
                            QString::fromLatin1(extraBalcos[k])});
        }
        for (int month = 1; month <= 12; ++month) {
            for (size_t r = 0; r < std::size(kRetentions); ++r) {
                if (withheld[empresa][month][r] == 0 || month == 12)
                    continue;
                despes.execute({QString::number(++pkemp), QString::number(cards[r]),
                                QString::number(++nempg), isoDate(c.year, month + 1, 20),
                                money(withheld[empresa][month][r]), money(0),
                                QString::number(1 + pick(creditors)), QString(), QString(),
                                QStringLiteral("RECOLHIMENTO DAS RETENÇÕES DO MÊS %1")
                                    .arg(month, 2, 10, QChar(u'0'))});
            }
            if (empresa <= 2 && pick(2) == 0) {
                const size_t k = 5 + size_t(pick(3));
                const qint64 value = qint64(10000 + pick(400000)) * c.scale;
                despes.execute({QString::number(++pkemp), QString::number(cards[k]),
                                QString::number(++nempg), isoDate(c.year, month, 10 + pick(15)),
                                money(value), money(0), QString::number(1 + pick(creditors)),
                                QString(), QString(),
                                k == 7 ? QStringLiteral("PAGAMENTO DE RESTOS A PAGAR")
                                       : QStringLiteral("CONSIGNAÇÃO JUDICIAL EM FOLHA")});
            }
        }
    }

    // Suppliers with full registration data; one never told its state.
    Statement desfor = t.prepare(QStringLiteral(
        "INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, INEST, CEP, UF) VALUES (?, ?, 2, ?, ?, "
        "?, ?)"));
    std::vector<int> suppliers;
    for (size_t s = 0; s < std::size(kSuppliers); ++s) {
        const int codif = creditors + 1 + int(s);
        const QString d = withCheckDigits(QString::number(200000000000LL + codif * 7727LL));
        desfor.execute({QString::number(codif), QString::fromUtf8(kSuppliers[s]),
                        d.left(2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) +
                            u'-' + d.mid(12, 2),
                        QString::number(100000000 + codif * 313),
                        QStringLiteral("7376%1").arg(s, 4, 10, QChar(u'0')),
                        s == 3 ? QString() : QStringLiteral("GO")});
        suppliers.push_back(codif);
    }

    // Contracts signed through the year, named by the commitments made under them.
    Statement contratos = t.prepare(QStringLiteral(
        "INSERT INTO CONTRATOS (CODIGO, MODALI, OBJETO, DTASSI, DTPUBL, VIGENI, VIGENF, VALCON, "
        "CODIF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Statement nota = t.prepare(QStringLiteral(
        "INSERT INTO NOTA (PKEMP, NOTA, SERIE, DTLAN, VALOR) VALUES (?, ?, ?, ?, ?)"));
    if (budgetCards.empty())
        return;
    std::vector<BudgetCard> prefectureCards;
    for (const BudgetCard& b : budgetCards)
        if (b.empresa == 1)
            prefectureCards.push_back(b);
    // Three contracts a month, two of them the prefecture's; then commitments without contract.
    const int contracts = 36 * c.scale;
    int invoiceNumber = 1000;
    for (int k = 1; k <= contracts + 30 * c.scale; ++k) {
        const bool underContract = k <= contracts;
        const bool prefecture = underContract && k % 3 != 0 && !prefectureCards.empty();
        const BudgetCard card = prefecture
                                    ? prefectureCards[size_t(pick(int(prefectureCards.size())))]
                                    : budgetCards[size_t(pick(int(budgetCards.size())))];
        // The prefecture's March contract was never published; its supplier never told its
        // state.
        const bool unpublished = k == 7;
        size_t s = 3;
        if (!unpublished) {
            s = size_t(pick(int(std::size(kSuppliers)) - 1));
            s += s >= 3 ? 1 : 0;
        }
        const int month = 1 + (underContract ? (k - 1) / 3 : k - 1) % 12;
        const QDate signedOn(c.year, month, 1 + pick(20));
        QString codigo;
        if (underContract) {
            codigo = QStringLiteral("%1/%2").arg(k, 4, 10, QChar(u'0')).arg(c.year);
            const qint64 valcon = qint64(500000 + pick(20000000)) * c.scale;
            const QString published =
                unpublished ? QString() : signedOn.addDays(2 + pick(5)).toString(Qt::ISODate);
            contratos.execute({codigo, QString::fromLatin1(kModalities[size_t(pick(7))]),
                               QString::fromUtf8(kObjects[s]), signedOn.toString(Qt::ISODate),
                               published, signedOn.addDays(7).toString(Qt::ISODate),
                               isoDate(c.year, 12, 31), money(valcon),
                               QString::number(suppliers[s])});
        }
        // The commitment, a reinforcement now and then, and its invoices.
        const int number = ++nempg;
        const int entriesOfIt = pick(5) == 0 ? 2 : 1;
        for (int e = 0; e < entriesOfIt; ++e) {
            const QDate datae = signedOn.addDays(3 + e * 10);
            const qint64 value = qint64(20000 + pick(3000000)) * c.scale;
            despes.execute({QString::number(++pkemp), QString::number(card.ficha),
                            QString::number(number), datae.toString(Qt::ISODate), money(value),
                            money(0), QString::number(suppliers[s]), QString(), codigo,
                            QString::fromUtf8(kObjects[s])});
            const int invoices = 1 + pick(2);
            for (int i = 0; i < invoices; ++i) {
                const qint64 share = value / invoices;
                const QDate dtlan = datae.addDays(5 + i * 3);
                if (dtlan.year() != c.year)
                    continue;
                const QString invoice = QString::number(++invoiceNumber);
                const QString serie = pick(3) == 0 ? QStringLiteral("1") : QStringLiteral("U");
                // An invoice entered in two rows now and then (two lines of one delivery).
                if (pick(6) == 0) {
                    nota.execute({QString::number(pkemp), invoice, serie,
                                  dtlan.toString(Qt::ISODate), money(share / 2)});
                    nota.execute({QString::number(pkemp), invoice, serie,
                                  dtlan.toString(Qt::ISODate), money(share - share / 2)});
                } else {
                    nota.execute({QString::number(pkemp), invoice, serie,
                                  dtlan.toString(Qt::ISODate), money(share)});
                }
            }
        }
    }
}

}  // namespace DemoData
