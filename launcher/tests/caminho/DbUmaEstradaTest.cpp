// One road: every process with a panel, set up and typed into the way the command line does it, ends where its
// window ends for the same typing: the same values, the same fields shown, enabled and required, the same refusals.
#include "launcher/tests/caminho/ModulosCarregados.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/modules/PowerParam.h"
#include "framework/ui/FrmProcesso.h"
#include "tests/support/DbAdminTest.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace
{

[[maybe_unused]] ::testing::Environment *const gAmbiente = ::testing::AddGlobalTestEnvironment(new ModulosCarregados);

using DbUmaEstradaTest = KalvoDbAdminTest;

// What the panel shows of each parameter a person sees.
QStringList estado(TnDMPowerParam &p)
{
    QStringList out;
    for (const TnpqParamItem *i : p.npqPowerParam().Items())
        if (!i->Oculto())
            out << QStringLiteral("%1=%2 %3%4%5")
                       .arg(i->Alias(), i->GetAsString(), i->Visible() ? QStringLiteral("v") : QStringLiteral("-"),
                            i->Enabled() ? QStringLiteral("h") : QStringLiteral("-"),
                            i->Requerid() ? QStringLiteral("r") : QStringLiteral("-"));
    return out;
}

// What a person types into a text field: a number, text that is not one; into a date, one that does not exist
// and one that does. A value list offers its entries only; a memo takes any text.
QStringList entradas(const TnpqParamItem &i)
{
    if (!i.NomesValores().isEmpty() || i.CtrlType() == ntcMemo || i.CtrlType() == ntcCheckListBox ||
        i.CtrlType() == ntcDBRichEditJedi)
        return {};
    if (i.CtrlType() == ntcActData)
        return {QStringLiteral("31/02/2024"), QStringLiteral("15/03/2024")};
    return {QStringLiteral("abc"), QStringLiteral("7")};
}

std::unique_ptr<TnDMPowerParam> criar(const QString &classe)
{
    std::unique_ptr<TnComponent> obj;
    try {
        obj = CriarDMNovo(classe);
    } catch (const EnException &) {
        return nullptr; // a class that cannot be made without its context is not opened by itself either
    }
    if (!qobject_cast<TnDMPowerParam *>(obj.get()))
        return nullptr;
    return std::unique_ptr<TnDMPowerParam>(static_cast<TnDMPowerParam *>(obj.release()));
}

TEST_F(DbUmaEstradaTest, EveryProcessPanelTypedFromTheCommandLineEndsAsItsWindowDoes)
{
    QStringList diferencas;
    int paineis = 0, digitados = 0, recusados = 0;
    for (const TnClassInfo *info : nRegisteredClasses()) {
        std::unique_ptr<TnDMPowerParam> naJanela = criar(info->name);
        std::unique_ptr<TnDMPowerParam> semJanela = criar(info->name);
        if (!naJanela || !semJanela)
            continue;
        const QList<TnpqParamItem *> itens = semJanela->npqPowerParam().Items();
        if (std::none_of(itens.cbegin(), itens.cend(), [](const TnpqParamItem *i) { return !i->Oculto(); }))
            continue;
        // The command line's road sets the panel up without a window; the window sets it up itself.
        bool configurou = true;
        try {
            semJanela->Configurar(nullptr);
        } catch (const EnException &) {
            configurou = false;
        }
        std::unique_ptr<TnFrmPowerParam> janela;
        try {
            janela = std::make_unique<TnFrmPowerParam>(*naJanela);
        } catch (const EnException &) {
            EXPECT_FALSE(configurou) << info->name.toStdString()
                                     << ": the window refused a set-up the command line took";
            continue;
        }
        ++paineis;
        if (!configurou) {
            diferencas << info->name + QStringLiteral(": the set-up without a window failed");
            continue;
        }
        if (estado(*naJanela) != estado(*semJanela)) {
            diferencas << info->name + QStringLiteral(" set up:\n  window  ") + estado(*naJanela).join(u' ') +
                              QStringLiteral("\n  command ") + estado(*semJanela).join(u' ');
            continue;
        }
        for (TnpqParamItem *item : itens) {
            // One office, however a process names its lookup: checked by the same rule everywhere.
            if (!item->Oculto() && !item->ConsultMultSelect() &&
                item->Alias().compare(QLatin1String("pCodigoEscrit"), Qt::CaseInsensitive) == 0 &&
                !item->EhEscritorio())
                diferencas << info->name + QStringLiteral(": its office parameter is not checked as an office");
            auto *ed = qobject_cast<QLineEdit *>(janela->Editor(item->Alias()));
            if (item->Oculto() || !item->Visible() || !item->Enabled() || !ed)
                continue;
            for (const QString &texto : entradas(*item)) {
                // The window's field takes no more than its length; the command line refuses the longer text.
                if (item->MaxLength() > 0 && texto.size() > item->MaxLength())
                    continue;
                ++digitados;
                // In the window: the field entered, typed into, then left.
                const qsizetype antes = Dialogs().Chamadas().size();
                QFocusEvent entrou(QEvent::FocusIn);
                QApplication::sendEvent(ed, &entrou);
                ed->setText(texto);
                emit ed->editingFinished();
                const bool recusadoNaJanela = Dialogs().Chamadas().size() > antes;
                if (recusadoNaJanela)
                    ed->setText(naJanela->Param(item->Alias()).GetText()); // mended, as the person would
                // Without it: the same text typed through the command line's road.
                bool recusadoSemJanela = false;
                try {
                    semJanela->npqPowerParam().DigitarValor(item->Alias(), texto);
                } catch (const EnException &) {
                    recusadoSemJanela = true;
                }
                recusados += recusadoSemJanela ? 1 : 0;
                if (recusadoNaJanela != recusadoSemJanela || estado(*naJanela) != estado(*semJanela))
                    diferencas << QStringLiteral("%1 %2=\"%3\": window %4, command line %5\n  window  %6\n  command %7")
                                      .arg(info->name, item->Alias(), texto,
                                           recusadoNaJanela ? QStringLiteral("refused") : QStringLiteral("took it"),
                                           recusadoSemJanela ? QStringLiteral("refused") : QStringLiteral("took it"),
                                           estado(*naJanela).join(u' '), estado(*semJanela).join(u' '));
            }
        }
        janela.reset();
    }
    // Questions a rule asks (keep a number typed above the next free one?) went unanswered on both roads alike.
    Dialogs() = TnScriptedDialogs();
    EXPECT_GT(paineis, 40);
    EXPECT_GT(digitados, 200);
    EXPECT_GT(recusados, 50); // a bad date and text in a number field at least
    EXPECT_TRUE(diferencas.isEmpty()) << diferencas.size() << " differences:\n"
                                      << diferencas.join(QLatin1Char('\n')).toStdString();
}

} // namespace
