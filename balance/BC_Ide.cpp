#include "balance/BC_Ide.h"

#include "balance/BalanceFiles.h"
#include "output/NumberFormat.h"
#include "output/Record.h"
#include "params/ParamFiles.h"
#include "run/RunContext.h"

void BC_Ide(RunContext& c) {
    c.p1().reset(1);
    c.openFile(BalanceFiles::file("IDE"));

    const DataPacket munic = c.municFile();
    const QString codMunic =
        munic.rowCount() > 0 ? munic.text(0, QStringLiteral("CODMUNIC")) : QString();
    const QString tipo = c.entity.text(QStringLiteral("TIPO"));
    const QString ide = QStringLiteral("IDE");

    Record r(c.arquivo(), QStringLiteral("10"));
    const QString codeColumn = QStringLiteral("CÓDIGO DO MUNICIPIO");
    // A blank code is written as zeros; any other is written as read, cut to the field but never
    // padded, so a short one makes the record short.
    if (r.empty(codMunic, ide, codeColumn))
        r.number("CODMUNIC", QString(), ide, codeColumn);
    else
        r.formatted("CODMUNIC", codMunic.left(r.width("CODMUNIC")));
    // An empty type is logged and written empty: the record comes out two characters short.
    const QString typeColumn = QStringLiteral("TIPO DA ENTIDADE");
    if (r.empty(tipo, ide, typeColumn))
        r.formatted("TIPOENTIDADE", QString());
    else
        r.number("TIPOENTIDADE", tipo, ide, typeColumn);
    r.formatted("EXERCICIO", c.Exercicio)
        .formatted("MES", c.Mes)
        .formatted("DATAGERACAO", NumberFormat::shortDate(c.today()))
        .write();
    c.p1().step();
    c.arquivo().finish();
}
