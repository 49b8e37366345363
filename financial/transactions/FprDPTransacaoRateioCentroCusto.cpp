// The apportionment grid of an account line: a share per cost centre, proposed with what is left of the line.
#include "financial/transactions/FprDPTransacaoRateioCentroCusto.h"

#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Fields.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/ListaCds.h"
#include "framework/finance/Transacao.h"
#include "framework/ui/TeclaCelula.h"

// Adds nothing to the list when nRamoAtende refuses the host. The action is set up without a menu
// entry, and it refers to this class by its name string, so a rename has to reach that string too.
void TnFprDPTransacaoRateioCentroCusto::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7, 51}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TnFprDPTransacaoRateioCentroCusto"), QString(),
                                    L("Transação - Rateio de Centros de Custo"), 4);
    a->SetImageIndex(52);
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

void TnFprDPTransacaoRateioCentroCusto::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    SetTransacaoExecucao(false);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Rateio de Centros de Custo"));
    // Both hidden parameters sit ahead of the visible ones. AntesConfigurar reads pTipoChamada
    // back, with the same default of 1, and uses it to look up the account line.
    p.Add({.Alias = L("pCodigoEscrit"), .ParType = npqptHidden, .Position = 0});
    p.Add({.Alias = L("pTipoChamada"), .ParType = npqptHidden, .Position = 1, .Value = L("1")});
    p.Add({.Alias = L("pCodigoConta"),
           .Caption = L("Conta"),
           .Position = 2,
           .Enabled = false,
           .CaptionSeparador = L("Conta")});
    p.Add({.Alias = L("pValorConta"), .Caption = L("Valor Operação"), .Position = 3, .Enabled = false});
    p.Add({.Alias = L("pTotal"), .Caption = L("Total   "), .Position = 4, .Value = L("0,00"), .Enabled = false});
    // HASHCODE stays hidden but ties each grid row to its share: Linha reads it to find the object
    // behind a row. The order of these five AddField calls is also the order in which Recarregar
    // passes values to AppendRow, so change both together.
    FCdsRateio.AddField(L("HASHCODE"), TnFieldType::Integer)->SetVisible(false);
    FCdsRateio.AddField(L("CODIGOCENTROCUSTO"), TnFieldType::LargeInt)->SetDisplayLabel(L("Centro de Custo"));
    FCdsRateio.AddField(L("DESCRCENTROCUSTO"), TnFieldType::String, 100)->SetDisplayLabel(L("Descrição"));
    FCdsRateio.AddField(L("PERCENTUALRATEIO"), TnFieldType::Decimal, 0, 15, 2)->SetDisplayLabel(L("% Rateio"));
    FCdsRateio.AddField(L("VALORRATEIO"), TnFieldType::Decimal, 0, 15, 2)->SetDisplayLabel(L("Valor"));
    FCdsRateio.CreateDataSet();
    AdicionarGrade(
        {.Nome = L("grdRateio"),
         .Caption = L("Rateio"),
         .DataSet = &FCdsRateio,
         .Colunas = {L("CODIGOCENTROCUSTO"), L("DESCRCENTROCUSTO"), L("PERCENTUALRATEIO"), L("VALORRATEIO")},
         .Editaveis = {L("CODIGOCENTROCUSTO"), L("VALORRATEIO")},
         .Consultas = L("CODIGOCENTROCUSTO=TnFprDCFPRCENTROCUSTO"),
         .Incluir = true,
         .Excluir = true,
         .OnAlterarCelula =
             [this](int linha, const QString &campo, const QString &texto) {
                 // Only two columns are editable, so whatever is not the value is the cost centre.
                 // A refused cost centre throws out of AlterarCentroCusto, and no next share is
                 // proposed then.
                 if (campo.compare(L("VALORRATEIO"), Qt::CaseInsensitive) == 0) {
                     ConfirmarValor(linha, texto);
                     return;
                 }
                 AlterarCentroCusto(linha, texto);
                 ProporProximaLinha(linha);
             },
         .OnIncluir = [this] { NovaLinha(); },
         .OnExcluir = [this](int linha) { RemoverLinha(linha); },
         .OnTecla = [this](int linha, int tecla, int modificadores) { return Tecla(linha, tecla, modificadores); },
         .OnCelulaAtual = [this](int, const QString &campo) { FCampoAtual = campo; },
         .CelulaAposLeitura =
             [this] {
                 // The target cell is handed over once and cleared in the same step; otherwise
                 // every later reading of the grid would pull the cursor back to it.
                 const std::pair<int, QString> destino = FCelulaDestino;
                 FCelulaDestino = {-1, QString()};
                 return destino;
             }});
}

namespace
{
// Tab or Enter without Shift, Ctrl or Alt: the keys that go on from a share's value to the next share.
bool teclaSegue(int tecla, int mods)
{
    // Callers must mask the modifiers down to Shift, Ctrl and Alt first. Qt reports the keypad's
    // Enter with its own keypad modifier, which would otherwise make mods nonzero and the key
    // would not go on.
    return mods == 0 && (tecla == Qt::Key_Tab || tecla == Qt::Key_Return || tecla == Qt::Key_Enter);
}
} // namespace

// Takes a typed value and decides where the cursor goes next, from the key that confirmed the
// cell. The target for a middle row is set before AlterarValor, because that call already notifies
// the grid through Recarregar.
void TnFprDPTransacaoRateioCentroCusto::ConfirmarValor(int linha, const QString &texto)
{
    const int mods =
        nGradeTecla::ModificadoresConfirmacao() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool segue = teclaSegue(nGradeTecla::TeclaConfirmacao(), mods);
    const bool ultima = linha == FCdsRateio.RecordCount() - 1;
    // Enter on a share that is not the last goes down to the next share's cost centre once the grid is read again
    // with the value (Tab gets there by itself).
    const int tecla = nGradeTecla::TeclaConfirmacao();
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) &&
        !(nGradeTecla::ModificadoresConfirmacao() & Qt::ShiftModifier) && !ultima)
        FCelulaDestino = {linha + 1, L("CODIGOCENTROCUSTO")};
    try {
        AlterarValor(linha, texto);
    } catch (...) {
        // A refused value must not leave a target behind, or the next reading of the grid would
        // move the cursor away from the cell to correct.
        FCelulaDestino = {-1, QString()};
        throw;
    }
    // For a middle row ProporProximaLinha does nothing. For the last row confirmed some other way,
    // it appends a share only while part of the line's value is left.
    if (!segue || !ultima) {
        ProporProximaLinha(linha);
        return;
    }
    // Tab or Enter taking the last share's value appends the next share, also once the line is covered; a share
    // still without its cost centre stays the one being typed and waits for it.
    if (!FRateio)
        NovaLinha();
    // A share being typed is always the last row, because Recarregar appends it after the posted
    // ones. The grid is notified again since NovaLinha's own notification came before this target
    // was set.
    FCelulaDestino = {FCdsRateio.RecordCount() - 1, L("CODIGOCENTROCUSTO")};
    NotificarGrades();
}

// Returns true when the key was dealt with here and false to leave it to the grid. FCampoAtual,
// kept up to date by OnCelulaAtual, tells which column the cursor is in.
bool TnFprDPTransacaoRateioCentroCusto::Tecla(int linha, int tecla, int modificadores)
{
    const int mods = modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (tecla == Qt::Key_Delete && (mods == 0 || mods == Qt::ControlModifier)) {
        // The key is the grid's own in every case: nothing else removes a share.
        if (linha >= 0 && linha < FCdsRateio.RecordCount() &&
            Ndialogs::nMessageDlg(L("Deseja remover o rateio de centro de custo?"), mtConfirmation,
                                  {L("Sim"), L("Não")}) == 0)
            RemoverLinha(linha);
        return true;
    }
    // Tab or Enter on the value, the last cell typed into, goes on to the next share's cost centre; from the last
    // row it appends one (a share being typed is posted first). Enter does not open the value for typing here.
    if (!teclaSegue(tecla, mods) || FCampoAtual.compare(L("VALORRATEIO"), Qt::CaseInsensitive) != 0)
        return false;
    const int ultima = FCdsRateio.RecordCount() - 1;
    if (linha >= 0 && linha < ultima) {
        FCelulaDestino = {linha + 1, L("CODIGOCENTROCUSTO")};
        return true;
    }
    // Postar throws when the share has no cost centre or no positive value, so no further row is
    // appended until it is complete. On success it empties FRateio, without which NovaLinha would
    // return at once.
    if (FRateio) {
        Postar(*FRateio, FRateio->ValorCentroCusto);
        Recarregar();
    }
    NovaLinha();
    FCelulaDestino = {FCdsRateio.RecordCount() - 1, L("CODIGOCENTROCUSTO")};
    return true;
}

// The line is looked up by call type and hash on every use instead of being kept as a pointer, so
// a line removed from the transaction in the meantime gives an error message and not a stale
// reference.
TConta &TnFprDPTransacaoRateioCentroCusto::Conta() const
{
    TConta *c = FTransacao->GetConta(FTipoChamada, FHashConta);
    if (!c)
        throw EnException(L("A conta do rateio não está mais na transação."));
    return *c;
}

void TnFprDPTransacaoRateioCentroCusto::AntesConfigurar(QObject *form)
{
    TnDMPowerParamGrid::AntesConfigurar(form);
    FTransacao = TTransacao::Compartilhar();
    FTipoChamada = Param(L("pTipoChamada")).GetAsIntegerDef(1);
    TTransacao &t = *FTransacao;
    // The transaction's overall current line comes first; the current line of the call type is
    // only the fallback. Everything after this works from the hash taken here.
    TConta *linha = t.ContaCurrent;
    if (!linha)
        linha = t.GetContaCurrent(FTipoChamada);
    if (!linha)
        throw EnException(L("Selecione a conta do rateio."));
    FHashConta = linha->HashCode;
    FRateio.reset();
    FPermitidos = nFprCentrosCustoPermitidos(linha->CodigoConta);
    QStringList codigos;
    for (qint64 c : FPermitidos)
        codigos << QString::number(c);
    // Allowed codes 3 and 8 give "CODIGOCENTROCUSTO in(3, 8)". An empty list means no restriction,
    // both here and in the check AlterarCentroCusto makes.
    FFiltro = codigos.isEmpty() ? QString() : L("CODIGOCENTROCUSTO in(") + codigos.join(L(", ")) + L(")");
    Recarregar();
}

void TnFprDPTransacaoRateioCentroCusto::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    const TConta &c = Conta();
    Param(L("pCodigoConta")).SetAsInteger(c.CodigoConta);
    Param(L("pValorConta")).SetAsString(nFormatarNumero(c.ValorConta));
    EdEnabledField(L("pCodigoConta"), false);
    EdEnabledField(L("pValorConta"), false);
    CalcularTotal();
}

// Posted shares are already in the account line, since Postar writes them as they are typed. Only
// the pending one is left to discard here.
void TnFprDPTransacaoRateioCentroCusto::Executar()
{
    TnDMPowerParamGrid::Executar();
    // A share left half typed does not reach the line.
    FRateio.reset();
    Recarregar();
}

// The total covers the shares held by the line. The pending share is shown in the grid but is not
// counted until Postar adds it.
void TnFprDPTransacaoRateioCentroCusto::CalcularTotal()
{
    FSomaTotal = Conta().TotalRateio();
    Param(L("pTotal")).SetAsString(nFormatarNumero(FSomaTotal));
}

// Rebuilds all rows from the line, leaving out shares with StatusRegistro 2, which the checks on
// duplicates and on the limit skip as well. A cost centre of 0 becomes null, so its cell stays
// blank.
void TnFprDPTransacaoRateioCentroCusto::Recarregar()
{
    const TConta &c = Conta();
    FCdsRateio.EmptyDataSet();
    const auto linha = [&](const TRateioCentroCusto &r) {
        FCdsRateio.AppendRow({r.HashCode, r.CodigoCentroCusto > 0 ? QVariant(r.CodigoCentroCusto) : QVariant(),
                              r.DescrCentroCusto, QVariant::fromValue(r.PercentualCentroCusto),
                              QVariant::fromValue(r.ValorCentroCusto)});
    };
    for (const TRateioCentroCusto &r : c.CentroCusto)
        if (r.StatusRegistro != 2)
            linha(r);
    if (FRateio)
        linha(*FRateio);
    CalcularTotal();
    NotificarGrades();
}

TRateioCentroCusto &TnFprDPTransacaoRateioCentroCusto::Linha(int linha)
{
    const QVariant h = FCdsRateio.ValueAt(linha, FCdsRateio.FieldIndex(L("HASHCODE")));
    if (linha < 0 || nValor::IsNull(h))
        throw EnException(L("Linha %1 não encontrada no rateio.").arg(linha + 1));
    const int hash = nValor::AsInteger(h, L("HASHCODE"));
    // The pending share is tried first because the line does not hold it yet. A reference to it is
    // valid only until FRateio is reset, which Postar does.
    if (FRateio && FRateio->HashCode == hash)
        return *FRateio;
    TRateioCentroCusto *r = Conta().GetRateioCC(hash);
    if (!r)
        throw EnException(L("Linha %1 não encontrada no rateio.").arg(linha + 1));
    return *r;
}

// Only one share can be pending at a time; a second call changes nothing. It proposes what is
// left: with a line of 100,00 and 60,00 posted, the new share starts at 40,00. When nothing is
// left it starts at zero, and choosing its cost centre then does not post it.
void TnFprDPTransacaoRateioCentroCusto::NovaLinha()
{
    if (FRateio)
        return;
    TConta &c = Conta();
    TRateioCentroCusto r;
    r.HashCode = nFprNovoHashCode();
    const Decimal resto = Nutil::RoundValor(c.ValorConta - c.TotalRateio(), 2);
    r.SetValor(resto > Decimal() ? resto : Decimal(), c.ValorConta);
    FRateio = r;
    Recarregar();
}

void TnFprDPTransacaoRateioCentroCusto::AlterarCentroCusto(int linha, const QString &texto)
{
    TRateioCentroCusto &r = Linha(linha);
    bool ok = false;
    const qint64 codigo = texto.trimmed().toLongLong(&ok);
    // Compared by address, since Linha returns a reference to FRateio itself when the row is the
    // pending share.
    const bool inserindo = FRateio && &r == &*FRateio;
    if (!ok || codigo <= 0) {
        // Text that is no positive code just clears the cost centre of a pending share, which may
        // stay incomplete. A posted share must keep a valid one, so there the same text is
        // refused.
        if (inserindo) {
            r.CodigoCentroCusto = 0;
            r.DescrCentroCusto.clear();
            Recarregar();
            return;
        }
        throw EnField(L("CODIGOCENTROCUSTO"), TFprMensagens::CodigoCentroCustoInvalido());
    }
    // The share itself and those with StatusRegistro 2 are passed over, so retyping the same code
    // is accepted and a removed share's cost centre can be used again.
    for (const TRateioCentroCusto &outro : Conta().CentroCusto)
        if (&outro != &r && outro.StatusRegistro != 2 && outro.CodigoCentroCusto == codigo)
            throw EnField(L("CODIGOCENTROCUSTO"), TFprMensagens::CentroCustoJaCadastrado());
    const std::optional<TnCentroCustoCds> centro = nFprPegarCentroCusto(codigo);
    if (!centro)
        throw EnField(L("CODIGOCENTROCUSTO"), TFprMensagens::CodigoCentroCustoNaoLocalizado());
    if (centro->TipoCentroCusto != 2)
        throw EnField(L("CODIGOCENTROCUSTO"), TFprMensagens::CentroCustoAnalitica());
    if (!FPermitidos.isEmpty() && !FPermitidos.contains(codigo))
        throw EnField(L("CODIGOCENTROCUSTO"), TFprMensagens::CentroCustoNaoPermitido());
    if (inserindo) {
        // Code and description have to be set before Postar, which refuses a share without a cost
        // centre. After posting, r refers to a share that no longer exists, so only Recarregar may
        // follow.
        r.CodigoCentroCusto = codigo;
        r.DescrCentroCusto = centro->DescrCentroCusto;
        // The share proposed with what is left of the line joins it at once; its value can be typed over.
        if (r.ValorCentroCusto > Decimal())
            Postar(r, r.ValorCentroCusto);
    } else {
        r.CodigoCentroCusto = codigo;
        r.DescrCentroCusto = centro->DescrCentroCusto;
        Conta().RateioAutomatico = false;
        FTransacao->TemAlteracao = true;
    }
    Recarregar();
}

void TnFprDPTransacaoRateioCentroCusto::AlterarValor(int linha, const QString &texto)
{
    TRateioCentroCusto &r = Linha(linha);
    QString t = texto.trimmed();
    // Dots are taken as thousands separators and the comma as the decimal mark: "1.234,56" becomes
    // "1234.56", and "1.234" is read as 1234.
    t.remove(u'.');
    t.replace(u',', u'.');
    const auto valor = Decimal::TryParse(t);
    if (!valor)
        throw EnField(L("VALORRATEIO"), L("Valor inválido: %1").arg(texto));
    if (FRateio && &r == &*FRateio && r.CodigoCentroCusto <= 0) {
        // No cost centre yet: the value waits for it.
        if (*valor <= Decimal())
            throw EnField(L("VALORRATEIO"), TFprMensagens::ZeroNegativo());
        // The limit of the line is not checked yet; Postar does that once the cost centre is
        // chosen.
        r.SetValor(*valor, Conta().ValorConta);
        Recarregar();
        return;
    }
    Postar(r, *valor);
    Recarregar();
}

// Every share enters the line or changes its value through here. The value must be positive, the
// cost centre must exist, and all shares together may not exceed the line's value.
void TnFprDPTransacaoRateioCentroCusto::Postar(TRateioCentroCusto &r, const Decimal &valor)
{
    if (valor <= Decimal())
        throw EnField(L("VALORRATEIO"), TFprMensagens::ZeroNegativo());
    if (r.CodigoCentroCusto <= 0)
        throw EnField(L("CODIGOCENTROCUSTO"), TFprMensagens::CodigoCentroCustoInvalido());
    if (!nFprPegarCentroCusto(r.CodigoCentroCusto))
        throw EnField(L("CODIGOCENTROCUSTO"), TFprMensagens::CodigoCentroCustoNaoLocalizado());
    TConta &c = Conta();
    const bool inserindo = FRateio && &r == &*FRateio;
    Decimal outros;
    // A pending share is not in the list, so all live shares count; a posted one leaves out its
    // own old value. With 60,00 and 40,00 on a line of 100,00, changing the 40,00 to 45,00 gives
    // 105,00 and is refused, while reaching exactly 100,00 is accepted.
    for (const TRateioCentroCusto &o : c.CentroCusto)
        if (o.StatusRegistro != 2 && (inserindo || o.HashCode != r.HashCode))
            outros = Nutil::RoundValor(outros + o.ValorCentroCusto, 2);
    const Decimal limite = Nutil::RoundValor(c.ValorConta, 2);
    // Shares are summed at two decimals, so the line's value is brought to two decimals as well;
    // otherwise they might never match it exactly.
    if (limite != c.ValorConta)
        FTransacao->SetValorConta(c, limite);
    if (Nutil::RoundValor(valor + outros, 2) > limite)
        throw EnField(L("VALORRATEIO"), TFprMensagens::RateioMaiorLimite());
    if (inserindo) {
        // Copied before FRateio is reset, because r refers to the pending share and valor may be a
        // reference into it. Left in place, FRateio would make Recarregar show the share twice.
        TRateioCentroCusto novo = r;
        novo.SetValor(valor, c.ValorConta);
        novo.StatusRegistro = 0;
        FRateio.reset();
        c.AddRateioCC(novo);
    } else {
        r.SetValor(valor, c.ValorConta);
        c.RateioAutomatico = false;
    }
    // Only an Operacao of 0 becomes 2; a line already marked otherwise keeps its mark.
    if (c.Operacao == 0)
        c.Operacao = 2;
    FTransacao->TemAlteracao = true;
    CalcularTotal();
}

void TnFprDPTransacaoRateioCentroCusto::ProporProximaLinha(int linha)
{
    // Only the last row leads to a proposal, and not while another share is pending. Rounding the
    // remainder to two decimals keeps a difference too small to show from opening a new row.
    if (FRateio || linha != FCdsRateio.RecordCount() - 1)
        return;
    const TConta &c = Conta();
    if (Nutil::RoundValor(c.ValorConta - c.TotalRateio(), 2) > Decimal())
        NovaLinha();
}

void TnFprDPTransacaoRateioCentroCusto::RemoverLinha(int linha)
{
    TRateioCentroCusto &r = Linha(linha);
    // A pending share never reached the line, so dropping it does not mark the transaction as
    // changed. A posted one is removed from the line by its hash, and its value is free for the
    // next proposal.
    if (FRateio && &r == &*FRateio) {
        FRateio.reset();
    } else {
        Conta().DelRateioCC(r.HashCode);
        FTransacao->TemAlteracao = true;
    }
    Recarregar();
}

KALVO_REGISTER_CLASS(TnFprDPTransacaoRateioCentroCusto);
