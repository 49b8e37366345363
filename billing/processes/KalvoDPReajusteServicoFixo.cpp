// Fixed-fee readjustment: the services due come from TKalvoDPGerarDadosReajuste; each new value and its history row
// are written in the run's one transaction.
#include "billing/processes/KalvoDPReajusteServicoFixo.h"

#include "billing/processes/KalvoDMServicoFixoReajuste.h"
#include "billing/processes/KalvoDPGerarDadosReajuste.h"
#include "billing/processes/KalvoFuncoes.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/Action.h"

#include <memory>

namespace
{

// An invalid date becomes a null that still carries the date type, so the parameter reaches the
// update as a typed null and not as an untyped variant.
QVariant DataOuNulo(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

// A stored date, or a null date for none (the old system's zero date counts as none).
QDate DataValida(const TnField *f)
{
    // The null test comes before the value is read. The comparison below is strict: 1900-01-01
    // itself gives a null date, while 1900-01-02 is kept.
    if (f->IsNull())
        return QDate();
    const QDate d = f->AsDate();
    return d.isValid() && d > QDate(1900, 1, 1) ? d : QDate();
}

} // namespace

// The whole trimmed text must convert: " 12 " is one code, while "1,2", an empty text, "0" and a
// number too large for an int are not. Executar uses the answer only to shorten its result lines,
// so a false answer costs nothing but a longer line.
bool KalvoCodigoUnico(const QString &lista)
{
    bool ok = false;
    const int n = lista.trimmed().toInt(&ok);
    return ok && n != 0;
}

void TKalvoDPReajusteServicoFixo::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPReajusteServicoFixo"), L("02 Movimentos\\02 Faturamento"),
                                    L("Reajustar Serviços Fixos"), 11);
    a->SetVerificaSelecao(PegarVerificaSelecao());
}

void TKalvoDPReajusteServicoFixo::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Reajustar Serviços Fixos"));
    // Positions are shared by hand: this loop takes 1 to 6, the two rounding items below are fixed
    // at 7 and 8, and the last loop restarts at 9 and ends at 11. An alias added here means moving
    // the later numbers.
    int posicao = 1;
    for (const char *alias : {"DataIniReajuste", "DataFimReajuste", "Percentual", "ConsiderCliebaixa",
                              "ConsiderarTempoReajuste", "ReajustarServicosIndexadosMoeda"})
        KalvoParametroReajuste(p, alias, posicao++);
    p.Add({.Alias = L("pArredondar"),
           .Caption = L("Arredondar"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Não=1;Sim aumentar=2;Sim diminuir=3;"),
           .Position = 7,
           .Value = L("1")});
    // Starts disabled to agree with the default "1" (Não) of pArredondar; npqPowerParamParamChange
    // enables it for the other two choices.
    p.Add({.Alias = L("pValorArred"),
           .Caption = L("Valor Arredondamento"),
           .Position = 8,
           .Dicionario = L("DICINTEIRO2"),
           .Enabled = false});
    posicao = 9;
    for (const char *alias : {"CodigoEscrit", "CodigoServicoEscrit", "CodigoCliente"})
        KalvoParametroReajuste(p, alias, posicao++);
    p.OnParamChange = [this](TnpqPowerParam &, TnpqParamItem &item) { npqPowerParamParamChange(item); };
}

// The change handler is called by hand after the base has configured the form, so that the
// rounding value is enabled and required according to whatever pArredondar holds by then, without
// waiting for the user to change it.
void TKalvoDPReajusteServicoFixo::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    npqPowerParamParamChange(Param(L("pArredondar")));
}

void TKalvoDPReajusteServicoFixo::npqPowerParamParamChange(TnpqParamItem &item)
{
    if (item.Alias().compare(L("pArredondar"), Qt::CaseInsensitive) != 0)
        return;
    // Only rounding up ("2") or down ("3") needs a rounding value. Both settings follow the same
    // flag, so a disabled field is not left required.
    const bool arredonda = item.GetAsString() == L("2") || item.GetAsString() == L("3");
    EdRequiredField(L("pValorArred"), arredonda);
    EdEnabledField(L("pValorArred"), arredonda);
}

void TKalvoDPReajusteServicoFixo::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // A fee can be lowered to nothing, not below it.
    if (Param(L("Percentual")).GetAsDecimal() < Decimal(-100))
        throw EnField(L("Percentual"), L("O percentual de reajuste não pode ser menor que -100%."));
    const TnpqParamItem &arred = Param(L("pValorArred"));
    // A disabled field is skipped, so a run without rounding passes with no value here. In an
    // enabled one the default of -1 falls in the refused range, together with 0 and negative
    // numbers.
    if (arred.Enabled() && arred.GetAsIntegerDef(-1) <= 0)
        throw EnField(L("pValorArred"), L("Informe um valor de arredondamento inteiro maior que zero."));
}

// Runs the data process with a copy of this panel's parameters and turns its dataset into a list,
// computing each new fee on the way. Nothing is written here; Executar uses the same list for the
// updates and for the result lines, so both show the same values.
QList<TDadosReajuste> TKalvoDPReajusteServicoFixo::GerarItens(const Decimal &percentual, int arredondar, int valorArred)
{
    std::unique_ptr<TKalvoDPGerarDadosReajuste> dados(
        CriarDMNovoAs<TKalvoDPGerarDadosReajuste>(L("TKalvoDPGerarDadosReajuste")));
    dados->Configurar();
    // The same alias is looked up in both processes, so renaming one means renaming it in the
    // other too. The percentage is passed apart, as a decimal, and does not go through text.
    for (const char *alias :
         {"CodigoEscrit", "CodigoCliente", "CodigoServicoEscrit", "DataIniReajuste", "DataFimReajuste",
          "ConsiderCliebaixa", "ConsiderarTempoReajuste", "ReajustarServicosIndexadosMoeda"})
        dados->Param(L(alias)).SetAsString(Param(L(alias)).GetAsString());
    dados->Param(L("Percentual")).SetAsDecimal(percentual);
    dados->Executar();

    QList<TDadosReajuste> itens;
    TnClientDataSet &cds = dados->cdsDados();
    // No data is not an error here: Executar turns the empty list into a notice and stops.
    if (!cds.Active() || cds.IsEmpty())
        return itens;
    for (cds.First(); !cds.Eof(); cds.Next()) {
        auto f = [&](const char *nome) { return cds.FieldByName(L(nome)); };
        TDadosReajuste d;
        d.CodigoEscrit = f("CodigoEscrit")->AsInteger();
        d.CodigoCliente = f("CodigoCliente")->AsInteger();
        d.CodigoServicoEscrit = f("CodigoServicoEscrit")->AsInteger();
        // Taken as stored, without DataValida, because it is part of the update's key: an old date
        // turned into null would match no row.
        d.CompetInicialValid = f("CompetInicialValid")->AsDate();
        d.CompetUltimoReajuste = DataValida(f("CompetUltimoReajuste"));
        // A null fee is calculated as zero. The previous fee below is kept as a raw value instead,
        // so the history can still tell null from zero.
        d.ValorServicoFixo = f("ValorServicoFixo")->IsNull() ? Decimal() : f("ValorServicoFixo")->AsDecimal();
        d.ValorServicoFixoReajustado =
            Kalvosfuncoes::ValorReajustado(d.ValorServicoFixo, percentual, arredondar, valorArred);
        d.DataReajuste = f("DataReajuste")->AsDate();
        d.RazaoSocialCliente = f("RazaoSocialCliente")->AsString();
        d.DescrServicoEscrit = f("DescrServicoEscrit")->AsString();
        d.CompetAnteriorUltimoReajuste = DataValida(f("CompetAnteriorUltimoReajuste"));
        d.ValorAnteriorServico = f("ValorAnteriorServico")->Value();
        itens.append(d);
    }
    return itens;
}

void TKalvoDPReajusteServicoFixo::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each service readjusted is an item
    if (!Confirmar(L("Deseja realmente efetuar o reajuste dos serviços fixos?")))
        return;
    const Decimal percentual = Param(L("Percentual")).GetAsDecimal();
    const int arredondar = Param(L("pArredondar")).GetAsIntegerDef(Kalvosfuncoes::arNao);
    const int valorArred = Param(L("pValorArred")).GetAsIntegerDef(0);

    // The list is complete in memory before the first update, so the new fees and dates cannot
    // change which services are selected.
    const QList<TDadosReajuste> itens = GerarItens(percentual, arredondar, valorArred);
    if (itens.isEmpty()) {
        MsgTree(tmAviso, L("Não foram encontrados serviços fixos para reajustar."));
        return;
    }

    // The run's transaction (opened by the base) holds every new value with its history row: a failure leaves
    // neither.
    ConfigurarProgressoTotal(0, int(itens.size()), L("Atualizando dados..."));
    SetProgressoVisivel(true);
    try {
        for (const TDadosReajuste &d : itens) {
            IncProgressoTotal();
            // The key follows the two new values in the parameter list, in the order in which the
            // names appear in the statement.
            const QVariantList chave = {d.CodigoEscrit, d.CodigoCliente, d.CodigoServicoEscrit, d.CompetInicialValid};
            // The right-hand sides read the row as it was before the update. With a fee of 100.00,
            // a previous fee of 90.00 and 10% without rounding, the row ends with 110.00 and
            // 100.00, and the 90.00 stays only in the history row.
            Nutildb::ExecutarSQLDireto(
                L("update SERVICOFIXO set VALORANTERIORSERVICO = VALORSERVICOFIXO, "
                  "COMPETANTERIORULTIMOREAJUSTE = COMPETULTIMOREAJUSTE, VALORSERVICOFIXO = :PVALORSERVICOFIXO, "
                  "COMPETULTIMOREAJUSTE = :PCOMPETULTIMOREAJUSTE where CODIGOESCRIT = :PCODIGOESCRIT and "
                  "CODIGOCLIENTE = :PCODIGOCLIENTE and CODIGOSERVICOESCRIT = :PCODIGOSERVICOESCRIT and "
                  "COMPETINICIALVALID = :PCOMPETINICIALVALID"),
                QVariantList{QVariant::fromValue(d.ValorServicoFixoReajustado), DataOuNulo(d.DataReajuste)} + chave);
            // Filled from the item read before the update, so it records the old fee, its previous
            // fee and both old dates. Reading the row again at this point would give the new ones.
            TnHistoricoReajuste h;
            h.codigoEscrit = d.CodigoEscrit;
            h.codigoCliente = d.CodigoCliente;
            h.codigoServicoEscrit = d.CodigoServicoEscrit;
            h.competInicialValid = d.CompetInicialValid;
            h.dataReajuste = d.DataReajuste;
            h.valorServicoFixo = QVariant::fromValue(d.ValorServicoFixo);
            h.competUltimoReajuste = d.CompetUltimoReajuste;
            h.valorAnteriorServico = d.ValorAnteriorServico;
            h.competAnteriorUltimoReajuste = d.CompetAnteriorUltimoReajuste;
            KalvoGravarHistoricoReajuste(h);
            ItemGravado();
        }
    } catch (const EnAbort &) {
        // An abort passes on without the error line. The other failures add it and are thrown
        // again as well; swallowing one would let the run go on to report "Concluído!".
        throw;
    } catch (...) {
        MsgTree(tmErro, L("Ocorreram erros no reajuste!"));
        throw;
    }

    const bool umEscrit = KalvoCodigoUnico(Param(L("CodigoEscrit")).GetAsString());
    const bool umCliente = KalvoCodigoUnico(Param(L("CodigoCliente")).GetAsString());
    const bool umServico = KalvoCodigoUnico(Param(L("CodigoServicoEscrit")).GetAsString());
    TnMsgTreeNode *concluido = MsgTree(tmSucesso, L("Concluído!"));
    // The lines come after the whole loop, so a run that fails halfway lists no new fee. Codes are
    // padded to four digits and longer ones are not cut: 12 gives "0012", 12345 stays as it is.
    for (const TDadosReajuste &d : itens) {
        QStringList partes;
        if (!umEscrit)
            partes << L("Esc.: ") + QString::number(d.CodigoEscrit).rightJustified(4, u'0');
        if (!umCliente)
            partes << L("Cli.: ") + d.RazaoSocialCliente;
        if (!umServico)
            partes << L("Serv.: ") + QString::number(d.CodigoServicoEscrit).rightJustified(4, u'0') + L(" - ") +
                          d.DescrServicoEscrit;
        partes << L("Vlr Atual: ") + nFormatarNumero(d.ValorServicoFixo)
               << L("Vlr Novo: ") + nFormatarNumero(d.ValorServicoFixoReajustado);
        MsgTree(tmInformacao, partes.join(L(", ")) + L("."), concluido);
    }
}

KALVO_REGISTER_CLASS(TKalvoDPReajusteServicoFixo);
