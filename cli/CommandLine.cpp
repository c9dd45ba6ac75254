/*
 * Parses the arguments of vold-tcmgo-cli and sends them on. A first positional argument names a
 * verb from the table (verificar, entidades, comparar), which gets the rest of the arguments and
 * the settings file. Otherwise the generation options are checked, filled into GenerationOptions
 * and passed to GenerationCommand::run. Usage errors print the message and the usage text and
 * return 2. Help prints the usage to standard output and returns 0.
 */
#include "cli/CommandLine.h"

#include <QCommandLineParser>
#include <functional>
#include <map>

#include "cli/BatchRun.h"
#include "cli/CompareCommand.h"
#include "cli/EntitiesCommand.h"
#include "cli/GenerationCommand.h"
#include "cli/VerifyCommand.h"

namespace CommandLine {

const char* const kUsage =
    "uso: vold-tcmgo-cli [--ini ARQUIVO] --orgao CODIGO --mes MM --saida PASTA [--ppa] "
    "[--balancete] [--compactar] [--verificar]\n"
    "       [--anterior PASTA_OU_ARQUIVO]\n"
    "       vold-tcmgo-cli [--ini ARQUIVO] verificar PASTA [--anterior PASTA_OU_ARQUIVO]\n"
    "       vold-tcmgo-cli [--ini ARQUIVO] entidades\n"
    "       vold-tcmgo-cli comparar A B\n"
    "       vold-tcmgo-cli --ajuda | --help | -h\n"
    "  --ini ARQUIVO   arquivo de configuração (padrão: Vold.ini ao lado do executável)\n"
    "  --orgao CODIGO  CODAUDESP da entidade (veja \"entidades\"); \"todos\": cada entidade de\n"
    "                  TABEMPRESA\n"
    "  --mes MM        mês de referência, 1 a 12; um intervalo (1-12) ou uma lista (1,3,5)\n"
    "                  gera cada mês; uma entidade quadrimestral gera o quadrimestre do mês\n"
    "  --saida PASTA   pasta onde os arquivos serão gerados; com várias entidades ou meses,\n"
    "                  uma subpasta por entidade e mês (CODIGO_MM)\n"
    "  --ppa           gera o arquivo do PPA, LDO e LOA\n"
    "  --balancete     gera os arquivos do balancete (sem --ppa nem --balancete: ambos)\n"
    "  --compactar     compacta os arquivos da entrega gerada (os de ENTREGA_TCMGO.XML) em\n"
    "                  PREST<MM><AA>.ZIP ao final; um arquivo compactado de mesmo nome já\n"
    "                  existente é substituído sem pergunta; com várias entidades ou meses,\n"
    "                  um arquivo em cada subpasta\n"
    "  --verificar     ao final, verifica a pasta de saída inteira contra os leiautes do TCM-GO\n"
    "                  (sem ela, cada geração verifica os arquivos que gravou)\n"
    "  --anterior X    a entrega do período anterior (pasta ou .ZIP), para conferir a\n"
    "                  continuidade dos saldos; sem ela, procurada ao lado da pasta de saída\n"
    "  verificar PASTA verifica os arquivos de uma pasta (ou, na saída de várias entidades ou\n"
    "                  meses, de cada subpasta); saída 1 com erro bloqueante ou sem arquivos\n"
    "  entidades       lista as entidades: o código que --orgao recebe, o número da entidade\n"
    "                  no sistema, se presta contas por mês ou por quadrimestre e o nome\n"
    "  comparar A B    compara duas entregas do mesmo período (pastas ou arquivos .ZIP),\n"
    "                  registro a registro; saída 0 iguais, 1 diferentes\n"
    "  --ajuda, --help, -h  mostra este texto\n"
    "Saída: 0 concluído; 1 verificação bloqueante, checagem ou entidade desconhecida;\n"
    "2 uso incorreto; 3 erro de ambiente (base de dados, pasta, SQL, parâmetros, compactação).\n";

namespace {

using Verb = std::function<int(const QStringList& arguments, const QString& ini, QTextStream& out,
                               QTextStream& err)>;

// The commands besides generation, by the name that comes first among the arguments.
const std::map<QString, Verb>& verbs() {
    // Function-local static, so it is built once, on first use. Only entidades uses the settings
    // path; the other two verbs ignore it.
    static const std::map<QString, Verb> table = {
        {QStringLiteral("verificar"), [](const QStringList& a, const QString&, QTextStream& o,
                                         QTextStream& e) { return VerifyCommand::run(a, o, e); }},
        {QStringLiteral("entidades"), &EntitiesCommand::run},
        {QStringLiteral("comparar"), [](const QStringList& a, const QString&, QTextStream& o,
                                        QTextStream& e) { return CompareCommand::run(a, o, e); }},
    };
    return table;
}

// Every usage error ends the same way: the message, the whole usage text, then exit status 2.
int usageError(const QString& message, QTextStream& err) {
    err << "vold-tcmgo-cli: " << message << '\n' << kUsage;
    err.flush();
    return 2;
}

}  // namespace

int run(const QStringList& arguments, const QString& defaultIni, QTextStream& out,
        QTextStream& err) {
    const QCommandLineOption ini(QStringLiteral("ini"), QString(), QStringLiteral("ARQUIVO"));
    const QCommandLineOption orgao(QStringLiteral("orgao"), QString(), QStringLiteral("CODIGO"));
    const QCommandLineOption mes(QStringLiteral("mes"), QString(), QStringLiteral("MM"));
    const QCommandLineOption saida(QStringLiteral("saida"), QString(), QStringLiteral("PASTA"));
    const QCommandLineOption ppa(QStringLiteral("ppa"));
    const QCommandLineOption balancete(QStringLiteral("balancete"));
    const QCommandLineOption compactar(QStringLiteral("compactar"));
    const QCommandLineOption verificar(QStringLiteral("verificar"));
    const QCommandLineOption anterior(QStringLiteral("anterior"), QString(),
                                      QStringLiteral("PASTA_OU_ARQUIVO"));
    const QCommandLineOption help(
        QStringList{QStringLiteral("ajuda"), QStringLiteral("help"), QStringLiteral("h")});
    const QList<QCommandLineOption> generation = {orgao,     mes,       saida,     ppa,
                                                  balancete, compactar, verificar, anterior};

    QCommandLineParser parser;
    parser.addOptions(generation);
    parser.addOption(ini);
    parser.addOption(help);
    // What follows a command's name is the command's own.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // The parser treats the first element as the program name, so one is put in front.
    if (!parser.parse(QStringList{QStringLiteral("vold-tcmgo-cli")} + arguments)) {
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().first();
            // A one-letter name gets a single dash and a longer one gets two, so "-x" and "--foo"
            // are shown as typed.
            return usageError(QStringLiteral("opção desconhecida: ") +
                                  (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) +
                                  name,
                              err);
        }
        // A value option given last with nothing after it: for "--mes" at the end, the message
        // becomes "falta o valor de --mes" instead of the parser's text.
        if (!arguments.isEmpty())
            for (const QCommandLineOption& o : {ini, orgao, mes, saida})
                if (arguments.last() == QStringLiteral("--") + o.names().first())
                    return usageError(QStringLiteral("falta o valor de ") + arguments.last(), err);
        return usageError(parser.errorText(), err);
    }
    if (parser.isSet(help)) {
        out << kUsage;
        out.flush();
        return 0;
    }
    const QString settings = parser.isSet(ini) ? parser.value(ini) : defaultIni;
    const QStringList positional = parser.positionalArguments();

    if (!positional.isEmpty()) {
        const auto verb = verbs().find(positional.first());
        if (verb == verbs().end())
            return usageError(QStringLiteral("opção desconhecida: ") + positional.first(), err);
        // Generation options written before a verb are refused, for example "--ppa verificar X". A
        // --ini given before a verb is still taken as its settings file.
        for (const QCommandLineOption& o : generation)
            if (parser.isSet(o))
                return usageError(
                    QStringLiteral("%1 não aceita --%2").arg(positional.first(), o.names().first()),
                    err);
        return verb->second(positional.mid(1), settings, out, err);
    }

    if (!parser.isSet(orgao) || !parser.isSet(mes) || !parser.isSet(saida))
        return usageError(QStringLiteral("--orgao, --mes e --saida são obrigatórios"), err);
    GenerationOptions o;
    o.ini = settings;
    o.orgao = parser.value(orgao);
    o.saida = parser.value(saida);
    const QString month = parser.value(mes);
    // Batch mode is decided from the raw values before the months are parsed. Here it chooses
    // which hint goes with an invalid month: "1-13" gets the range and list hint, "13" only "1 a
    // 12".
    o.batch = BatchRun::isBatch(o.orgao, month);
    const std::optional<QList<int>> months = BatchRun::months(month);
    if (!months)
        return usageError(QStringLiteral("mês inválido: ") + month +
                              (o.batch ? QStringLiteral(" (use 1 a 12, um intervalo como 1-12 ou "
                                                        "uma lista como 1,3,5)")
                                       : QStringLiteral(" (use 1 a 12)")),
                          err);
    o.months = *months;
    o.ppa = parser.isSet(ppa);
    o.balancete = parser.isSet(balancete);
    // Neither --ppa nor --balancete means both files are generated.
    if (!o.ppa && !o.balancete)
        o.ppa = o.balancete = true;
    o.compactar = parser.isSet(compactar);
    o.verificar = parser.isSet(verificar);
    o.anterior = parser.value(anterior);
    // An option that is set but empty, as in --orgao "", is refused like a missing one.
    if (o.orgao.isEmpty() || o.saida.isEmpty())
        return usageError(QStringLiteral("--orgao, --mes e --saida são obrigatórios"), err);
    return GenerationCommand::run(o, out, err);
}

}  // namespace CommandLine
