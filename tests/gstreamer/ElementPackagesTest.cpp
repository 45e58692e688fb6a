#include "ElementPackages.h"

#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace {

// The file of the plugin that registers the element, or an empty string for an element this
// machine lacks or one registered by a program itself (no file).
QString pluginFile(const QString& element)
{
    GstElementFactory* factory = gst_element_factory_find(element.toUtf8().constData());
    if (!factory)
        return {};
    QString file;
    if (GstPlugin* plugin = gst_plugin_feature_get_plugin(GST_PLUGIN_FEATURE(factory))) {
        if (const gchar* name = gst_plugin_get_filename(plugin))
            file = QString::fromUtf8(name);
        gst_object_unref(plugin);
    }
    gst_object_unref(factory);
    return file;
}

// The registered elements whose names begin with one of the table's family prefixes.
QStringList familyMembers()
{
    QStringList members;
    GList* features = gst_registry_get_feature_list(gst_registry_get(), GST_TYPE_ELEMENT_FACTORY);
    for (GList* item = features; item; item = item->next) {
        const QString name = QString::fromUtf8(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(item->data)));
        for (const QString& prefix : ElementPackages::families())
            if (name.startsWith(prefix)) {
                members << name;
                break;
            }
    }
    gst_plugin_feature_list_free(features);
    return members;
}

// The packages dpkg names as the owners of each file, asked once for all of them. A plugin path
// may go through a link (/lib to /usr/lib on a merged /usr) that dpkg does not know, so the file
// is asked for under its own path and its resolved one.
QMap<QString, QSet<QString>> owners(const QStringList& files, QString& failure)
{
    QMap<QString, QString> fileOfPath;
    for (const QString& file : files) {
        fileOfPath.insert(file, file);
        const QString resolved = QFileInfo(file).canonicalFilePath();
        if (!resolved.isEmpty())
            fileOfPath.insert(resolved, file);
    }
    QProcess dpkg;
    dpkg.start(QStringLiteral("dpkg"), QStringList { QStringLiteral("-S") } + fileOfPath.keys());
    if (!dpkg.waitForFinished(60000) || dpkg.exitStatus() != QProcess::NormalExit) {
        failure = QStringLiteral("dpkg -S did not run: ") + dpkg.errorString();
        return {};
    }
    // "libgstreamer1.0-0:amd64: /usr/lib/...", several owners separated by ", ".
    QMap<QString, QSet<QString>> result;
    for (const QString& line : QString::fromUtf8(dpkg.readAllStandardOutput()).split('\n')) {
        const qsizetype split = line.indexOf(QLatin1String(": /"));
        if (split < 0)
            continue;
        const QString file = fileOfPath.value(line.mid(split + 2));
        for (const QString& owner : line.left(split).split(QLatin1String(", ")))
            result[file].insert(owner.section(':', 0, 0).trimmed());
    }
    return result;
}

// Every element the table names, by itself or through its family, that is installed here comes
// from the package the table names; the operator's message would otherwise send them to install
// a package that does not bring it. Elements not installed here are listed, not checked.
TEST(ElementPackages, NameThePackagesThatInstallTheElementsHere)
{
    gst_init(nullptr, nullptr);
    QStringList candidates = ElementPackages::elements() + familyMembers();
    candidates.removeDuplicates();
    QMap<QString, QString> fileOf;
    QStringList notInstalled;
    for (const QString& element : candidates) {
        const QString file = pluginFile(element);
        if (file.isEmpty())
            notInstalled << element;
        else
            fileOf.insert(element, file);
    }
    ASSERT_FALSE(fileOf.isEmpty()) << "GStreamer's registry has none of the table's elements";

    QString failure;
    const QMap<QString, QSet<QString>> ownersOf = owners(fileOf.values(), failure);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    for (auto element = fileOf.cbegin(); element != fileOf.cend(); ++element) {
        const QString table = ElementPackages::debianPackage(element.key());
        const QSet<QString> installed = ownersOf.value(element.value());
        EXPECT_TRUE(installed.contains(table))
            << element.key().toStdString() << ": the table names " << table.toStdString() << ", but "
            << element.value().toStdString() << " comes from "
            << (installed.isEmpty() ? QStringLiteral("no package")
                                    : QStringList(installed.cbegin(), installed.cend()).join(", "))
                   .toStdString();
    }

    // A family counts as checked when a member it names is installed (valve is no member of va*).
    const QStringList named = ElementPackages::elements();
    for (const QString& prefix : ElementPackages::families())
        if (!std::any_of(fileOf.keyBegin(), fileOf.keyEnd(), [&](const QString& element) {
                return element.startsWith(prefix) && !named.contains(element);
            }))
            notInstalled << prefix + QLatin1Char('*');
    std::cout << "Not installed here, so not checked: " << notInstalled.join(' ').toStdString() << '\n';
    RecordProperty("not_checked", notInstalled.join(' ').toStdString());
}

} // namespace
