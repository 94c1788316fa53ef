#include "ParseCommand.h"

#include <cstdio>

namespace Velmar {
namespace Cli {

int ParseCommand::run(const QStringList& arguments)
{
    Q_UNUSED(arguments)
    std::fprintf(stderr, "kelvonet: this subcommand is not available yet\n");
    return 2;
}

} // namespace Cli
} // namespace Velmar
