#pragma once

#include <QString>

class TestInstallation;

// The rows a test starts from: the entities of TABEMPRESA and the tables the generators read
// most, each inserted with bound values and committed. A null QString inserts SQL NULL.
class EntityTables {
public:
    // TABEMPRESA.TIPO: an entity that reports every month, or once per four-month period.
    static inline const QString kMonthly = QStringLiteral("1");
    static inline const QString kFourMonth = QStringLiteral("2");

    struct Entity {
        QString empresa;
        QString nome;
        QString tipo = kMonthly;
        QString codaudesp;
        QString cgc = QString();
    };
    // A budget card of DESDIS.
    struct Card {
        int ficha;
        QString empresa = QStringLiteral("1");
        QString programa = QStringLiteral("0004");
        QString poder = QStringLiteral("02");
        QString orgao = QStringLiteral("01");
        QString funcao = QStringLiteral("04");
        QString subfuncao = QStringLiteral("122");
        QString projativ = QStringLiteral("2001");
        QString catec = QStringLiteral("3.3.90.30.01");
        QString fongrupo = QStringLiteral("01");
        QString dotac = QStringLiteral("1000.00");
        QString extra = QStringLiteral("N");
        QString balco = QString();
    };
    // A commitment entry of DESPES; a negative VADEM cancels the entry PKEMPA names.
    struct Commitment {
        int pkemp;
        QString pkempa = QString();
        int ficha;
        QString nempg;
        QString datae;
        QString vadem;
        QString vapag = QString();
        QString codif = QString();
        QString codobra = QString();
        QString contrato = QString();
        QString produ = QString();
        QString codlo = QString();  // CODLO_ANT, CFPRO_ANT, CATEC_ANT: an earlier year's codes
        QString cfpro = QString();
        QString catec = QString();
    };

    explicit EntityTables(TestInstallation& inst) : inst_(inst) {}

    void entity(const Entity& e);
    // An entity named "ENTIDADE <empresa>" whose court code is its own number.
    void numberedEntity(const QString& empresa, const QString& tipo);
    // The municipality's row of CADCLI.
    void client(const QString& clnt1 = QStringLiteral("GOIÁS"));

    void card(const Card& c);
    void commitment(const Commitment& c);
    // DESFOR.
    void creditor(const QString& codif, const QString& nome, const QString& codtip,
                  const QString& insmf);
    // DESALD: an alteration of the card's appropriation.
    void alteration(int ficha, const QString& nlanc, const QString& dtlan, const QString& valor,
                    const QString& ie, const QString& decreto);
    // DESLIQ: a liquidation (negative: its cancellation) of a commitment entry.
    void liquidation(int pkemp, int ficha, const QString& nempg, const QString& datae,
                     const QString& vadem);
    // RATEIO_PAGAMENTO: a payment order's share of a commitment entry.
    void share(int pkemp, const QString& nempg, const QString& ordpg, const QString& dtlan,
               const QString& valor);
    // CADOBRA.
    void work(const QString& sequencial, const QString& ano, const QString& descricao);
    // TABPODER, TABORGAO, TABPROJATIV, RECTAB.
    void power(const QString& poder, const QString& nome);
    void unit(const QString& poder, const QString& orgao, const QString& nome);
    void action(const QString& projativ, const QString& nome);
    void heading(const QString& codre, const QString& nomre);

private:
    TestInstallation& inst_;
};
