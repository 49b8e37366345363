// Message catalogues: every message name is defined once in the tree, in the framework's or a module's catalogue.
#include "framework/core/Mensagens.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace
{

// Definitions (not declarations) of message functions: "QString KalvoS...(...)" or "QString nCtbS...(...)"
// (not the SQL helpers named KalvoSQL...),
// followed by a body on the next line.
QMap<QString, QStringList> DefinicoesDeMensagens()
{
    // A name needs a capital after its S and no "QL" there, so KalvoSPeriodo... is captured and
    // KalvoSQL... is not. The parameter list may span lines but cannot hold ";" or "{", and a "{"
    // must follow, which rules out declarations. With the multiline option "^" matches at each
    // line start, so an indented definition is not picked up.
    static const QRegularExpression definicao(
        QStringLiteral(R"(^(?:inline\s+)?QString\s+((?:Kalvo|nCtb)S(?!QL)[A-Z]\w*)\s*\([^;{]*\)\s*\n?\s*\{)"),
        QRegularExpression::MultilineOption);
    QMap<QString, QStringList> onde;
    const QString raiz = QStringLiteral(KALVO_SOURCE_DIR);
    for (const QString &pasta :
         {QStringLiteral("framework"), QStringLiteral("billing"), QStringLiteral("shared"), QStringLiteral("financial"),
          QStringLiteral("receivables"), QStringLiteral("grids"), QStringLiteral("launcher")}) {
        QDirIterator it(raiz + u'/' + pasta, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString arquivo = it.next();
            // Names defined in test sources count neither as duplicates nor as strays.
            if (arquivo.contains(QLatin1String("/tests/")))
                continue;
            QFile f(arquivo);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString texto = QString::fromUtf8(f.readAll());
            // The file is appended once per match, so a name defined twice in one file lists that
            // file twice and fails the count of 1 as well. The offset of 1 also drops the slash
            // after the root.
            for (auto m = definicao.globalMatch(texto); m.hasNext();)
                onde[m.next().captured(1)] << arquivo.mid(raiz.size() + 1);
        }
    }
    return onde;
}

TEST(Mensagens, EachNameIsDefinedOnceAndOnlyInACatalogue)
{
    const QMap<QString, QStringList> onde = DefinicoesDeMensagens();
    // With an empty map the loop below would pass without checking a thing; a name known to exist
    // proves that the folders and the pattern still work.
    ASSERT_TRUE(onde.contains(QStringLiteral("KalvoSPeriodoFatUsuNaoEspecificado"))) << "the scan found nothing";
    for (auto it = onde.cbegin(); it != onde.cend(); ++it) {
        EXPECT_EQ(it.value().size(), 1) << qPrintable(it.key()) << " in " << qPrintable(it.value().join(u' '));
        for (const QString &arquivo : it.value())
            EXPECT_TRUE(arquivo.endsWith(QLatin1String("Mensagens.cpp")) ||
                        arquivo.endsWith(QLatin1String("Mensagens.h")))
                << qPrintable(it.key()) << " outside a catalogue, in " << qPrintable(arquivo);
    }
}

TEST(Mensagens, DatesAndOpenEndsReadInBrazilianForm)
{
    EXPECT_EQ(nMensagens::KalvoSPeriodoSelecionado(QDate(2024, 3, 1), QDate(2024, 3, 31)),
              QString::fromUtf8("A data deve estar dentro do período selecionado: de 01/03/2024 a 31/03/2024."));
    // A null start date is put into words, while the end date keeps its day/month/year form.
    EXPECT_EQ(nMensagens::KalvoSPeriodoSelecionado(QDate(), QDate(2024, 3, 31)),
              QString::fromUtf8("A data deve estar dentro do período selecionado: de (sem início) a 31/03/2024."));
    // This message drops the open end altogether: with no last date it reads "from" the first one
    // only.
    EXPECT_EQ(nMensagens::nCtbSDataLctoForaDoLimiteUsu(QDate(2024, 1, 2), QDate()),
              QString::fromUtf8("A data de emissão está fora do limite de lançamentos do usuário: a partir de "
                                "02/01/2024."));
}

} // namespace
