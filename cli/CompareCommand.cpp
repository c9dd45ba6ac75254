/*
 * Reads both deliveries into DeliveryFiles, rejects either that holds no court file, and prints
 * DeliveryComparison's text; an unreadable or empty source ends with status 3.
 */
#include "cli/CompareCommand.h"

#include "app/DeliveryComparison.h"
#include "app/DeliveryFiles.h"
#include "output/EnvironmentError.h"

int CompareCommand::run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    // Exactly two operands, neither starting with a dash: an option placed here is a usage error,
    // not a path.
    if (arguments.size() != 2 || arguments[0].startsWith(u'-') || arguments[1].startsWith(u'-')) {
        err << "uso: vold-tcmgo-cli comparar ENTREGA_A ENTREGA_B (pastas ou arquivos .ZIP)\n";
        err.flush();
        return 2;
    }
    try {
        const DeliveryFiles before = DeliveryFiles::read(arguments[0]);
        const DeliveryFiles after = DeliveryFiles::read(arguments[1]);
        // A is checked before B, so the message names the first empty one.
        for (const DeliveryFiles* d : {&before, &after})
            if (d->empty()) {
                err << "vold-tcmgo-cli: nenhum arquivo do TCM-GO em " << d->source() << '\n';
                err.flush();
                return 3;
            }
        const DeliveryComparison::Result r = DeliveryComparison::compare(before, after);
        out << r.text();
        out.flush();
        return r.identical() ? 0 : 1;
    } catch (const EnvironmentError& e) {
        err << e.message() << '\n';
        err.flush();
        return 3;
    }
}
