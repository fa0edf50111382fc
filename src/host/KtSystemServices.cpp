/*
 * Offers the host's services through one shared object, above all the file lookup: a name is tried
 * as given, then in the search path's directories in their order, and the first hit wins.
 */
#include "KtKernel.h"

#include <QDir>
#include <QFileInfo>

KtSystemServices::KtSystemServices() = default;
KtSystemServices::~KtSystemServices() = default;

QString KtSystemServices::productName() const { return QStringLiteral("DoZuvoze"); }
QString KtSystemServices::currentDirectory() const { return QDir::currentPath(); }

bool KtSystemServices::fileExists(const CKtString& path) const
{
    const QFileInfo info(path.text());
    return info.exists() && !info.isDir();
}

QStringList KtSystemServices::searchPath() const { return m_searchPath; }

void KtSystemServices::setSearchPath(const QStringList& directories) { m_searchPath = directories; }

// Returns 1 with the path in result, or 0 with result emptied. A direct hit keeps the given
// spelling, while a search hit is made absolute. The three numbers have no effect.
int KtSystemServices::findFile(CKtString& result, const CKtString& fileName, int, int, int) const
{
    const QString& name = fileName.text();
    if (name.isEmpty()) {
        result = CKtString();
        return 0;
    }
    if (fileExists(fileName)) {
        result = fileName;
        return 1;
    }
    // A relative name is looked up as it stands below each directory; an absolute
    // one by its last component, since its own directory did not hold it.
    const QFileInfo asGiven(name);
    // With directory /lib, "sub/a.shx" is tried as /lib/sub/a.shx, but "/x/sub/a.shx" as
    // /lib/a.shx.
    const QString relative = asGiven.isAbsolute() ? asGiven.fileName() : name;
    if (!relative.isEmpty()) {
        for (const QString& directory : m_searchPath) {
            if (directory.isEmpty())
                continue;
            const QString candidate = QDir(directory).filePath(relative);
            if (fileExists(CKtString(candidate))) {
                result = CKtString(QFileInfo(candidate).absoluteFilePath());
                return 1;
            }
        }
    }
    result = CKtString();
    return 0;
}

KtSystemServices* GetKtSystemServices()
{
    // Built on the first call and shared by all callers, who must not delete it.
    static KtSystemServices services;
    return &services;
}
