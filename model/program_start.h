#pragma once
// Every program the tool starts goes through here, so that no start fails in silence.
#include "model/run_context.h"

#include <memory>
#include <string>
#include <vector>

namespace olv::model {

// Starts a program (a Windows path) or a Windows tool ("regedit.exe") without waiting for it,
// each argument handed over as it is. A tool this host has no equivalent of, and a start that
// fails, are one log line each; nothing else happens.
void StartProgram(model::RunContext& run, const std::string& file, const std::vector<std::string>& arguments = {});

// Starts a program with its arguments as one command line, in `folder` when one is given. A
// start that fails writes "*** Não consegui executar <programa>: <motivo>"; false then.
bool StartOrSay(model::RunContext& run, const std::string& file, const std::string& arguments = "",
                const std::string& folder = "", platform::WindowShow show = platform::WindowShow::Normal);

// StartOrSay for a program whose end is read later (a setup's exit code): the started program,
// or nothing once the failed start is said.
std::unique_ptr<platform::StartedProgram> StartKeptOrSay(model::RunContext& run, const std::string& file,
                                                         const std::string& arguments = "",
                                                         const std::string& folder = "");

} // namespace olv::model
