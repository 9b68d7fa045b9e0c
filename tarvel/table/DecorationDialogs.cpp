// SPDX-License-Identifier: GPL-3.0-or-later
// The table's dialogs: the message window, the names dialog and the help.
#include "platform/core/Desktop.h"
#include "tarvel/table/Decoration.h"

#include <filesystem>
#include <system_error>
#include <vector>

std::string CDecoration::helpFileName = "Velkor.html";

int CDecoration::MessageWnd(const std::string& text, int style) {
    if (!messageWindow)
        return CMessageBox::kEnded;
    // The box ends a message still shown before it shows this one.
    return messageWindow->DoModal({text, static_cast<unsigned>(style)});
}

void CDecoration::EndMessageWnd() {
    if (messageWindow)
        messageWindow->EndDialog(CMessageBox::kEnded);
}

void CDecoration::CloseMessages() {
    if (messageWindow)
        messageWindow->Close();
}

void CDecoration::SetPlayersName() {
    Player(1).SetName(AskPlayersName());
}

std::string CDecoration::AskPlayersName() {
    nameDlg.userNames[0] = Player(1).GetName();
    nameDlg.leftName = Player(2).GetName();
    nameDlg.topName = Player(3).GetName();
    nameDlg.rightName = Player(4).GetName();
    nameDlg.SetNumberName(numberPlayers);
    const std::string oldName = nameDlg.userNames[0];
    if (nameDlg.DoModal() != platform::IDOK || nameDlg.userNames[0] == oldName)
        return oldName;
    RebuildNameHistory(nameDlg.userNames, oldName);
    return nameDlg.userNames[0];
}

void CDecoration::RebuildNameHistory(std::array<std::string, CNameDlg::kNames>& names,
                                     const std::string& oldName) {
    std::array<std::string, CNameDlg::kNames> rebuilt;
    rebuilt[0] = names[0];
    rebuilt[1] = oldName;
    std::size_t next = 2;
    for (std::size_t k = 1; k < names.size() && next < rebuilt.size(); ++k)
        if (!names[k].empty() && names[k] != names[0])
            rebuilt[next++] = names[k];
    names = rebuilt;
}

void CDecoration::HelpApp() {
    const std::string path = FindHelpFile();
    if (path.empty()) {
        MessageWnd("Файл справки не найден!", static_cast<int>(CMessageBox::kOneButton));
        return;
    }
    platform::OpenDocument(path, GetView());
}

std::string CDecoration::FindHelpFile() {
    std::vector<std::filesystem::path> folders;
    // Installed: <prefix>/bin/<program> and <prefix>/share/velkor/.
    if (const std::string program = platform::ProgramDirectory(); !program.empty())
        folders.push_back(std::filesystem::path(program) / ".." / "share" / "velkor");
#ifdef VELKOR_HELP_DIR
    folders.emplace_back(VELKOR_HELP_DIR);
#endif
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        const std::filesystem::path file = folder / helpFileName;
        if (std::filesystem::is_regular_file(file, error))
            return file.lexically_normal().string();
    }
    return {};
}
