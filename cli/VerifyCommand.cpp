#include "cli/VerifyCommand.h"

#include "app/DeliveryCheck.h"
#include "output/EnvironmentError.h"

int VerifyCommand::run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    if (arguments.size() != 1 || arguments.first().startsWith(u'-')) {
        err << "uso: vold-tcmgo-cli verificar PASTA\n";
        err.flush();
        return 2;
    }
    return verify(arguments.first(), out, err);
}

int VerifyCommand::verify(const QString& folder, QTextStream& out, QTextStream& err) {
    try {
        const DeliveryCheck::Report report = DeliveryCheck::check(folder);
        out << report.text();
        out.flush();
        if (report.blocking() == 0)
            return 0;
        err << "vold-tcmgo-cli: a verificação encontrou " << report.blocking()
            << " erro(s) bloqueante(s)\n";
        err.flush();
        return 1;
    } catch (const EnvironmentError& e) {
        err << e.message() << '\n';
        err.flush();
        return 3;
    }
}
