// Transfers are still to be written: every download and upload fails.
#include "transfer/transfer.h"

namespace olv::transfer {

bool getFileFtp(app::FormModel& form, const std::string&, const std::string&, const std::string&) {
    form.Log("*** Erro Connect: transferências ainda não disponíveis");
    return false;
}

bool PutFileFtp(app::FormModel&, const std::string&, const std::string&, const std::string&, const std::string&,
                const std::string&, const std::string&) {
    return false;
}

void Descompactar(app::FormModel&, const std::string&, const std::string&) {}

} // namespace olv::transfer
