#pragma once

#include <QString>

// A module with its name file: the pair that is installed, replaced and removed together.
struct ModulePair {
    QString module;
    QString nameFile;
};

// A module is copied whole before it replaces the installed one; anything bigger is refused.
inline constexpr qint64 kMaxModuleBytes = 256LL * 1024 * 1024;

struct InstallResult {
    QString failure;           // what failed, with the platform's error text; empty on success
    bool previousKept = true;  // the pair installed before is still in place, byte for byte

    bool Succeeded() const { return failure.isEmpty(); }
};

// Puts copies of source in place of target. The copies reach the disk under temporary names
// beside the target before either is renamed into place; when anything fails the target pair
// is left (or put back) as it was, so a module never stands beside another module's name file.
InstallResult InstallModulePair(const ModulePair& source, const ModulePair& target);

// Deletes the installed module and then its name file; without a module nothing is touched.
InstallResult RemoveModulePair(const ModulePair& target);
