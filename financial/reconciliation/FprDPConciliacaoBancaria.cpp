// Bank reconciliation.
#include "financial/reconciliation/FprDPConciliacaoBancaria.h"

#include "financial/reconciliation/FprDPConciliacaoBancariaAgrupamento.h"
#include "financial/reconciliation/FprDPConciliacaoBancariaDetalhe.h"
#include "financial/reconciliation/FprDPConciliacaoBancariaParcial.h"
#include "framework/core/Dialogs.h"
#include "framework/modules/CodigoDaLista.h"
#include "framework/modules/ExibirModal.h"

#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/core/Registry.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/ExtratoBancario.h"
#include "framework/finance/FprMensagens.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ParamComum.h"
#include "framework/modules/Selecao.h"

namespace
{
const QString kPagina = QStringLiteral("Conciliação");

QString Historico(const TnCaixa &c)
{
    return nMontarHistoricoCaixa(c.Historico, c.Complemento);
}

TnField *Valor(TnClientDataSet &ds, const QString &nome, const QString &label)
{
    TnField *f = ds.AddField<TnFMTBCDField>(nome, 2, 15);
    f->SetDisplayLabel(label);
    f->SetDisplayFormat(L("#,##0.00"));
    return f;
}
} // namespace

void FprParametrosArquivoExtrato(TnpqPowerParam &p)
{
    p.Add({.Alias = L("pTipoArquivo"),
           .Caption = L("Tipo Arquivo"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = Nextrato::TiposArquivoExtrato().join(QLatin1Char(';')),
           .Requerid = true,
           .Value = L("1"),
           .Hint = L("Selecione o tipo de arquivo com o extrato do banco")});
    p.Add({.Alias = L("pCaminhoArq"),
           .Caption = L("Arquivo"),
           .Requerid = true,
           .Dicionario = L("DicArquivoAbrir"),
           .Hint = L("Selecione o arquivo com o extrato do banco"),
           .Propriedades = L("Filter=Arquivo OFC|*.ofc|Arquivo OFX|*.ofx|Todos|*.*")});
}

TnFprDPConciliacaoBancaria::TnFprDPConciliacaoBancaria()
    : FMotor(std::make_unique<TnConciliacaoBancaria>()), FCdsCaixa(std::make_unique<TnClientDataSet>()),
      FCdsExtrato(std::make_unique<TnClientDataSet>()), FCdsCaixaExtrato(std::make_unique<TnClientDataSet>())
{
}

TnFprDPConciliacaoBancaria::~TnFprDPConciliacaoBancaria() = default;

namespace
{
// The offices the panel names (codes and ranges), each one that exists, in order; refused when one does not.
QList<int> EscritoriosDoPainel(const QString &texto)
{
    QList<int> r;
    if (texto.trimmed().isEmpty())
        return r;
    const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L("CODIGOESCRIT"), texto);
    auto q = Nutildb::AbrirSQL(L("select CODIGOESCRIT from ESCRITORIO where ") + c.sql + L(" order by CODIGOESCRIT"),
                               c.params);
    for (q->First(); !q->Eof(); q->Next())
        r << q->Fields(0)->AsInteger();
    if (r.isEmpty())
        throw EnField(L("pCodigoEscrit"), L("Nenhum escritório encontrado em \"%1\".").arg(texto.trimmed()));
    return r;
}

QString Lista(const QList<int> &codigos)
{
    QStringList l;
    for (int c : codigos)
        l << QString::number(c);
    return l.join(QLatin1Char(','));
}
} // namespace

namespace
{
// The cash entries a link stands for that the save will make (a counterpart account, an office to be given).
QList<TnCaixa *> CaixasAFazer(TnConciliacaoBancaria &m, const TnCaixaExtrato *l)
{
    QList<TnCaixa *> r;
    if (l)
        for (int h : l->Caixas)
            if (TnCaixa *c = m.GetCaixa(h); c && c->Estado == 2)
                r << c;
    return r;
}
} // namespace

void TnFprDPConciliacaoBancaria::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7, 51};
    m.categoria = L("02 Movimentos\\Área de Trabalho");
    m.caption = L("Conciliação Bancária");
    m.index = 15;
    m.separador = true;
    m.criarMenu = false;
    d.Menus << m;
    nGerarActionsRecurso(list, host, L("TnFprDPConciliacaoBancaria"), d, L("CodigoEscrit"));
}

void TnFprDPConciliacaoBancaria::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    SetActionGravar(true);
    SetActionCancelar(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Conciliação Bancária"));
    nParamComum::AdicionarPeriodo(p, 0, 0, false, L("Filtros"));

    // One office or several ("1,3" or "1-4", ticked in the offices' list with F2).
    TnpqParamDef escritorios = nParamComum::ParamEscritorio(L("pCodigoEscrit"), 0, true, L("Escritório"), true);
    escritorios.Hint = L("Escritórios: códigos e intervalos, 1,3;5-9; F2 para marcar");
    p.Add(escritorios);
    p.Add({.Alias = L("pCodigoPessoaFin"),
           .Caption = L("Titular da Conta"),
           .Requerid = true,
           .Dicionario = L("CODIGOPESSOAFIN"),
           .Consult = L("nMobDCPESSOA"),
           .ConsultFields = L("CODIGOPESSOAFIN"),
           .CaptionSeparador = L("Extrato")});
    p.Add({.Alias = L("pContaBco"),
           .Caption = L("Conta Bancária"),
           .Requerid = true,
           .Dicionario = L("CODIGOCONTABANC"),
           .Consult = L("TnMobDCPessoaContaBanc"),
           .ConsultFields = L("CODIGOCONTABANC;CODIGOPESSOAFIN=pCodigoPessoaFin"),
           .Hint = L("Informe a conta contábil para destino dos lançamentos bancários")});
    FprParametrosArquivoExtrato(p);

    TnClientDataSet &cx = *FCdsCaixa;
    cx.AddField<TnIntegerField>(L("HashCode"))->SetVisible(false);
    cx.AddField<TnIntegerField>(L("CodigoEscrit"))->SetDisplayLabel(L("Escritório"));
    cx.AddField<TnIntegerField>(L("CodigoCaixa"))->SetDisplayLabel(L("Caixa"));
    cx.AddField<TnDateField>(L("DataCaixa"))->SetDisplayLabel(L("Data"));
    cx.AddField<TnStringField>(L("TipoMovCaixa"), 10)->SetDisplayLabel(L("Tipo Movimento"));
    Valor(cx, L("ValorCaixa"), L("Valor Caixa"));
    Valor(cx, L("ValorConciliado"), L("Valor Conciliado"));
    Valor(cx, L("ValorConciliar"), L("Valor Conciliar"));
    cx.AddField<TnStringField>(L("HistoricoCaixa"), 100)->SetDisplayLabel(L("Histórico"));
    cx.CreateDataSet();

    TnClientDataSet &ex = *FCdsExtrato;
    ex.AddField<TnIntegerField>(L("HashCode"))->SetVisible(false);
    ex.AddField<TnDateField>(L("DataExtrato"))->SetDisplayLabel(L("Data"));
    Valor(ex, L("ValorExtrato"), L("Valor"));
    ex.AddField<TnStringField>(L("TipoMovCaixa"), 10)->SetDisplayLabel(L("Tipo"));
    ex.AddField<TnStringField>(L("HistoricoExtrato"), 100)->SetDisplayLabel(L("Histórico"));
    ex.AddField<TnStringField>(L("NumeroCheque"), 30)->SetDisplayLabel(L("Documento"));
    ex.AddField<TnIntegerField>(L("Selecionado"))->SetVisible(false);
    ex.CreateDataSet();

    TnClientDataSet &lg = *FCdsCaixaExtrato;
    lg.AddField<TnIntegerField>(L("HashCode"))->SetVisible(false);
    lg.AddField<TnIntegerField>(L("CodigoCaixa"))->SetDisplayLabel(L("Caixa"));
    lg.AddField<TnStringField>(L("DescricaoCaixa"), 100)->SetDisplayLabel(L("Histórico Caixa"));
    Valor(lg, L("ValorCaixa"), L("Valor Conta"));
    lg.AddField<TnStringField>(L("DescricaoExtrato"), 100)->SetDisplayLabel(L("Histórico Extrato"));
    Valor(lg, L("ValorExtrato"), L("Valor Extrato"));
    lg.AddField<TnIntegerField>(L("CodigoConta"))->SetDisplayLabel(L("Conta"));
    lg.AddField<TnStringField>(L("DescrConta"), 100)->SetDisplayLabel(L("Descrição da Conta de Contrapartida"));
    lg.AddField<TnIntegerField>(L("CodigoEscrit"))->SetDisplayLabel(L("Escritório"));
    lg.CreateDataSet();

    const auto verde = [](TnClientDataSet &ds, const char *campo) {
        return [&ds, campo](int linha) {
            const QVariant v = ds.ValueAt(linha, ds.FieldIndex(L(campo)));
            return !nValor::IsNull(v) && v.toString() != L("0") && v.toString() != L("0.00") ? 0xC0F0C0 : 0;
        };
    };
    AdicionarGrade({.Nome = L("GridCaixa"),
                    .Caption = L("Lançamentos Caixa"),
                    .DataSet = &cx,
                    .Pagina = kPagina,
                    .Editaveis = {L("ValorConciliar")},
                    .OnAlterarCelula =
                        [this](int linha, const QString &, const QString &texto) {
                            bool ok = false;
                            const QVariant v = TnParam::LerTexto(texto, TnFieldType::Decimal, &ok);
                            DefinirValorConciliar(FCdsCaixa->ValueAt(linha, 0).toInt(),
                                                  ok && !nValor::IsNull(v)
                                                      ? Nutil::RoundValor(nValor::AsDecimal(v, L("ValorConciliar")), 2)
                                                      : Decimal());
                        },
                    .OnEscolher = [this](int linha) { SelecionarCaixa(linha); },
                    .CorLinha = verde(cx, "ValorConciliar"),
                    .OnLinhaAtual =
                        [this](int linha) {
                            FLinhaCaixa = linha;
                            AtualizarBotoes();
                        },
                    .Rodape =
                        [this] {
                            Decimal t;
                            for (const Decimal &v : FSelCaixa)
                                t += v;
                            return L("Total selecionado: %1").arg(nFormatarNumero(t));
                        },
                    .OnFoco = [this] { NaGradeLigacoes(false); }});
    AdicionarGrade({.Nome = L("GridExtrato"),
                    .Caption = L("Lançamentos Extrato"),
                    .DataSet = &ex,
                    .Pagina = kPagina,
                    .OnEscolher = [this](int linha) { SelecionarExtrato(linha); },
                    .CorLinha = verde(ex, "Selecionado"),
                    .Rodape =
                        [this] {
                            Decimal t;
                            for (int h : FSelExtrato)
                                if (const TnExtrato *e = FMotor->GetExtrato(h))
                                    t += e->Valor;
                            return L("Total selecionado: %1").arg(nFormatarNumero(t));
                        },
                    .OnFoco = [this] { NaGradeLigacoes(false); }});
    AdicionarGrade({.Nome = L("GridCaixaExtrato"),
                    .Caption = L("Lançamentos Caixa/Extrato"),
                    .DataSet = &lg,
                    .Pagina = kPagina,
                    .OnTecla =
                        [this](int linha, int tecla, int) {
                            if (tecla != Qt::Key_Delete)
                                return false;
                            if (linha >= 0 && linha < FCdsCaixaExtrato->RecordCount() &&
                                Ndialogs::nMessageDlg(L("Deseja remover a ligação de Caixa/Extrato?"), mtConfirmation,
                                                      {L("Sim"), L("Não")}) == 0)
                                DesfazerLigacao(linha);
                            return true;
                        },
                    .OnLinhaAtual =
                        [this](int linha) {
                            FLinhaLigacao = linha;
                            AtualizarBotoes();
                        },
                    .VariasLinhas = true,
                    .OnLinhasSelecionadas =
                        [this](const QList<int> &linhas) {
                            FLinhasLigacao = linhas;
                            AtualizarBotoes();
                        },
                    .OnFoco = [this] { NaGradeLigacoes(true); }});
    AdicionarBotao(
        {.Nome = L("BtnAdicionar"), .Caption = L("Adicionar Caixa/Extrato"), .Atalho = L("F6"), .OnClick = [this] {
             AdicionarCaixaExtrato();
         }});
    AdicionarBotao({.Nome = L("BtnConcParcial"),
                    .Caption = L("Conciliação Parcial"),
                    .Hint = L("Quanto do lançamento de caixa atual a próxima ligação cobre (Shift+Alt+P)"),
                    .Atalho = L("Shift+Alt+P"),
                    .Habilitado = false,
                    .OnClick = [this] { ConciliacaoParcial(); }});
    AdicionarBotao({.Nome = L("BtnAgrupamento"),
                    .Caption = L("Agrupamento Caixa/Extrato"),
                    .Hint = L("Os lançamentos da ligação agrupada atual (Ctrl+Shift+A)"),
                    .Atalho = L("Ctrl+Shift+A"),
                    .Habilitado = false,
                    .OnClick = [this] { Agrupamento(); }});
    AdicionarBotao({.Nome = L("BtnDesfazerConciliacao"),
                    .Caption = L("Desfazer Conciliação"),
                    .Hint = L("Desfaz o que foi gravado para as linhas deste extrato (Ctrl+Shift+D)"),
                    .Atalho = L("Ctrl+Shift+D"),
                    .Habilitado = false,
                    .OnClick = [this] { DesfazerConciliacao(); }});
}

void TnFprDPConciliacaoBancaria::AtualizarBotoes()
{
    const TnCaixaExtrato *ligacao = FLinhaLigacao >= 0 && FLinhaLigacao < FCdsCaixaExtrato->RecordCount()
                                        ? FMotor->GetCaixaExtrato(FCdsCaixaExtrato->ValueAt(FLinhaLigacao, 0).toInt())
                                        : nullptr;
    // In the link grid it works on entries the save makes (an entry already in the cash book stays as it is).
    SetBotaoHabilitado(L("BtnAdicionar"),
                       FNaGradeLigacoes ? LigacoesSelecionadas().size() > 1 || !CaixasAFazer(*FMotor, ligacao).isEmpty()
                                        : !FSelExtrato.isEmpty());
    SetBotaoHabilitado(L("BtnConcParcial"), FLinhaCaixa >= 0 && FLinhaCaixa < FCdsCaixa->RecordCount());
    const TnCaixaExtrato *l = FLinhaLigacao >= 0 && FLinhaLigacao < FCdsCaixaExtrato->RecordCount()
                                  ? FMotor->GetCaixaExtrato(FCdsCaixaExtrato->ValueAt(FLinhaLigacao, 0).toInt())
                                  : nullptr;
    SetBotaoHabilitado(L("BtnAgrupamento"), l && (l->Caixas.size() > 1 || l->Extratos.size() > 1));
    SetBotaoHabilitado(L("BtnDesfazerConciliacao"), FMotor->QtdeJaConciliados() > 0);
}

void TnFprDPConciliacaoBancaria::DefinirValorConciliar(int hash, const Decimal &parte)
{
    const TnCaixa *c = FMotor->GetCaixa(hash);
    if (!c)
        return;
    if (parte.Sign() < 0 || parte > c->Aberto())
        throw EnField(L("ValorConciliar"),
                      L("O valor a conciliar deve estar entre 0 e %1.").arg(c->Aberto().ToString(2)));
    if (parte.IsZero())
        FSelCaixa.remove(hash);
    else
        FSelCaixa[hash] = parte;
    Mostrar();
}

void TnFprDPConciliacaoBancaria::ConciliacaoParcial()
{
    if (FLinhaCaixa < 0 || FLinhaCaixa >= FCdsCaixa->RecordCount())
        return;
    const int linha = FLinhaCaixa;
    const int hash = FCdsCaixa->ValueAt(linha, 0).toInt();
    const TnCaixa *c = FMotor->GetCaixa(hash);
    if (!c)
        return;
    // The proposal: what is selected of it already; else what is left of it, or the statement lines selected when
    // they are all the cash side still lacks.
    Decimal totalExtrato;
    for (int h : FSelExtrato)
        if (const TnExtrato *e = FMotor->GetExtrato(h))
            totalExtrato += e->Valor;
    const Decimal conciliado = c->ValorConciliado + c->ValorLigado;
    Decimal proposta = FSelCaixa.value(hash);
    if (proposta.IsZero()) {
        proposta = c->Aberto();
        if (totalExtrato.Sign() > 0 && FSelCaixa.isEmpty() && totalExtrato <= proposta)
            proposta = totalExtrato;
    }
    auto parcial = CriarDMNovoAs<TnDMPowerParam>(L("TnFprDPConciliacaoBancariaParcial"));
    parcial->Param(L("pCodigoEscrit")).SetAsInteger(c->CodigoEscrit);
    parcial->Param(L("pCodigoCaixa")).SetAsInteger(c->CodigoCaixa);
    parcial->Param(L("pValorCaixa")).SetAsString(nTextoValor(c->Valor));
    parcial->Param(L("pValorConciliado")).SetAsString(nTextoValor(conciliado));
    parcial->Param(L("pValorConciliar")).SetAsString(nTextoValor(proposta));
    parcial->Param(L("pSaldo")).SetAsString(nTextoValor(c->Valor - conciliado - proposta));
    if (!nExibirModal(*parcial, 500, 350))
        return;
    DefinirValorConciliar(hash, Nutil::RoundValor(parcial->Param(L("pValorConciliar")).GetAsDecimal(), 2));
    FCdsCaixa->SetRecNo(linha + 1);
}

void TnFprDPConciliacaoBancaria::Agrupamento()
{
    if (FLinhaLigacao < 0 || FLinhaLigacao >= FCdsCaixaExtrato->RecordCount())
        return;
    const TnCaixaExtrato *l = FMotor->GetCaixaExtrato(FCdsCaixaExtrato->ValueAt(FLinhaLigacao, 0).toInt());
    if (!l)
        return;
    auto grupo = CriarDMNovoAs<TnFprDPConciliacaoBancariaAgrupamento>(L("TnFprDPConciliacaoBancariaAgrupamento"));
    grupo->DeterminarExtrato(*FMotor, *l);
    nExibirModal(*grupo, 800, 500);
}

void TnFprDPConciliacaoBancaria::DesfazerConciliacao()
{
    if (FMotor->Arquivo().Linhas.isEmpty())
        throw EnException(L("Execute a conciliação com o arquivo do extrato antes de desfazê-la."));
    if (!FMotor->CaixaExtratos().empty())
        throw EnException(L("Há ligações Caixa/Extrato não gravadas: grave-as ou cancele-as antes de desfazer a "
                            "conciliação."));
    const int linhas = FMotor->QtdeJaConciliados();
    if (linhas == 0)
        throw EnException(L("Nenhuma linha deste extrato foi conciliada antes: não há o que desfazer."));
    if (Ndialogs::nMessageDlg(L("Desfazer a conciliação gravada de %1 linha(s) deste extrato? Os lançamentos de caixa "
                                "voltam a ficar em aberto e as transações geradas pela conciliação são excluídas.")
                                  .arg(linhas),
                              mtConfirmation, {L("Sim"), L("Não")}) != 0)
        return;
    GetMsgTreeLista()->Limpar();
    if (!FMotor->DesfazerConciliacao()) {
        MensagensDoMotor();
        throw EnException(L("A conciliação não foi desfeita: nada foi alterado."));
    }
    Recarregar();
    MsgTree(5, L("Conciliação desfeita: %1 linha(s) do extrato voltaram a ficar em aberto.").arg(linhas));
}

void TnFprDPConciliacaoBancaria::Recarregar()
{
    TnConciliacaoBancaria &m = *FMotor;
    m.Clear();
    FSelCaixa.clear();
    FSelExtrato.clear();
    m.CarregarConfiguracao();
    if (m.CarregarArquivo() && m.CarregarExtrato())
        m.CarregarCaixa();
    Mostrar();
}

void TnFprDPConciliacaoBancaria::ValidarDado()
{
    TnDMPowerParamTab::ValidarDado();
    EscritoriosDoPainel(Param(L("pCodigoEscrit")).GetAsString());
    nParamComum::ValidarPeriodo(npqPowerParam(), L("Data inicial não pode ser maior que a data final. Verifique!"));
    for (const char *codigo : {"pCodigoPessoaFin", "pContaBco"})
        nCodigoDaLista::Checar(npqPowerParam(), L(codigo));

    const QVariant conta = nDMSQLDataSet::PegarValorCampo(
        L("FPRCONTA"), L("min(CODIGOCONTA)"), L("CODIGOPESSOACONTA = ? and CODIGOCONTABANC = ?"),
        {Param(L("pCodigoPessoaFin")).GetAsInteger(), Param(L("pContaBco")).GetAsInteger()});
    if (nValor::IsNull(conta))
        throw EnField(L("pContaBco"), TFprMensagens::ContaPlanoNaoPossuiContaBancaria());
    FCodigoConta = conta.toInt();
}

void TnFprDPConciliacaoBancaria::MensagensDoMotor()
{
    for (const TMensagem &m : FMotor->ListaMensagens)
        MsgTree(m.Tipo, m.Mensagem);
}

void TnFprDPConciliacaoBancaria::Executar()
{
    TnDMPowerParamTab::Executar();
    // Without a window the run records the links it finds: they are what it makes.
    const bool gravar = !ExecucaoInterativa();
    if (gravar)
        PedirItens();
    TnConciliacaoBancaria &m = *FMotor;
    m.Clear();
    FSelCaixa.clear();
    FSelExtrato.clear();
    FGrupoCaixa = FGrupoExtrato = 0;
    m.CodigoConta = FCodigoConta;
    m.CarregarConfiguracao();
    if (!m.ListaMensagens.isEmpty()) {
        MensagensDoMotor();
        Mostrar();
        return;
    }
    m.CodigoEscrit = Lista(EscritoriosDoPainel(Param(L("pCodigoEscrit")).GetAsString()));
    m.TipoArquivo = Param(L("pTipoArquivo")).GetAsInteger();
    m.CaminhoArquivo = Param(L("pCaminhoArq")).GetAsString();
    m.DataInicial = Param(L("pDataInicial")).GetAsDate();
    m.DataFinal = Param(L("pDataFinal")).GetAsDate();
    if (m.CarregarArquivo() && m.CarregarExtrato()) {
        m.CarregarCaixa();
        m.ConciliarArquivo();
    }
    MensagensDoMotor();
    Mostrar();
    // Without a window nobody can review the links: the run records the automatic ones.
    if (gravar && !m.CaixaExtratos().empty()) {
        const int ligacoes = int(m.CaixaExtratos().size());
        FContarLigacoes = ligacoes;
        try {
            actGravarExecute();
        } catch (...) {
            FContarLigacoes = 0;
            throw;
        }
        FContarLigacoes = 0;
        MsgTree(4, L("%1 ligação(ões) Caixa/Extrato gravada(s).").arg(ligacoes));
    }
}

void TnFprDPConciliacaoBancaria::Mostrar()
{
    FLinhasLigacao.clear(); // the link grid, read again, tells which row is selected now
    const auto tipo = nConciliacaoTipoMov;
    TnClientDataSet &cx = *FCdsCaixa;
    cx.EmptyDataSet();
    for (const auto &c : FMotor->Caixas())
        if (c->Estado == 0 && !c->Ligado) {
            const QVariant sel =
                FSelCaixa.contains(c->HashCode) ? QVariant::fromValue(FSelCaixa[c->HashCode]) : QVariant();
            cx.AppendRow({c->HashCode, c->CodigoEscrit, c->CodigoCaixa, c->Data, tipo(c->TipoMov),
                          QVariant::fromValue(c->Valor), QVariant::fromValue(c->ValorConciliado + c->ValorLigado), sel,
                          Historico(*c)});
        }
    cx.First();
    TnClientDataSet &ex = *FCdsExtrato;
    ex.EmptyDataSet();
    for (const auto &e : FMotor->Extratos())
        if (!e->Ligado)
            ex.AppendRow({e->HashCode, e->Data, QVariant::fromValue(e->Valor), tipo(e->TipoMov), e->Historico,
                          e->Documento, FSelExtrato.contains(e->HashCode) ? 1 : 0});
    ex.First();
    TnClientDataSet &lg = *FCdsCaixaExtrato;
    lg.EmptyDataSet();
    int grupoCaixa = 0, grupoExtrato = 0;
    for (const auto &l : FMotor->CaixaExtratos()) {
        QVariant codigo, conta, escrit;
        QString descrCaixa, descrConta, descrExtrato;
        if (l->Caixas.size() == 1) {
            const TnCaixa *c = FMotor->GetCaixa(l->Caixas.first());
            codigo = c->CodigoCaixa > 0 ? QVariant(c->CodigoCaixa) : QVariant();
            descrCaixa = Historico(*c);
            if (c->CodigoConta > 0 && c->CodigoConta != FCodigoConta) {
                conta = c->CodigoConta;
                descrConta = c->DescrConta;
            }
            escrit = c->CodigoEscrit > 0 ? QVariant(c->CodigoEscrit) : QVariant();
        } else {
            codigo = ++grupoCaixa;
            descrCaixa = L("Grupo Caixa %1").arg(grupoCaixa);
        }
        if (l->Extratos.size() == 1)
            descrExtrato = FMotor->GetExtrato(l->Extratos.first())->Historico;
        else
            descrExtrato = L("Grupo Extrato %1").arg(++grupoExtrato);
        lg.AppendRow({l->HashCode, codigo, descrCaixa, QVariant::fromValue(FMotor->SomaCaixa(*l).Abs()), descrExtrato,
                      QVariant::fromValue(FMotor->SomaExtrato(*l).Abs()), conta, descrConta, escrit});
    }
    lg.First();
    if (FLinhaCaixa >= cx.RecordCount())
        FLinhaCaixa = cx.RecordCount() - 1;
    if (FLinhaLigacao >= lg.RecordCount())
        FLinhaLigacao = lg.RecordCount() - 1;
    AtualizarBotoes();
    NotificarGrades();
}

void TnFprDPConciliacaoBancaria::SelecionarCaixa(int linha)
{
    if (linha < 0 || linha >= FCdsCaixa->RecordCount())
        return;
    const int hash = FCdsCaixa->ValueAt(linha, 0).toInt();
    if (FSelCaixa.contains(hash))
        FSelCaixa.remove(hash);
    else if (const TnCaixa *c = FMotor->GetCaixa(hash))
        FSelCaixa[hash] = c->Aberto();
    Mostrar();
    FCdsCaixa->SetRecNo(linha + 1);
}

void TnFprDPConciliacaoBancaria::SelecionarExtrato(int linha)
{
    if (linha < 0 || linha >= FCdsExtrato->RecordCount())
        return;
    const int hash = FCdsExtrato->ValueAt(linha, 0).toInt();
    if (!FSelExtrato.remove(hash))
        FSelExtrato.insert(hash);
    Mostrar();
    FCdsExtrato->SetRecNo(linha + 1);
}

void TnFprDPConciliacaoBancaria::NaGradeLigacoes(bool nela)
{
    FNaGradeLigacoes = nela;
    AtualizarBotoes();
}

QList<TnCaixaExtrato *> TnFprDPConciliacaoBancaria::LigacoesSelecionadas()
{
    QList<TnCaixaExtrato *> r;
    for (int linha : FLinhasLigacao)
        if (linha >= 0 && linha < FCdsCaixaExtrato->RecordCount())
            if (TnCaixaExtrato *l = FMotor->GetCaixaExtrato(FCdsCaixaExtrato->ValueAt(linha, 0).toInt()))
                r << l;
    return r;
}

void TnFprDPConciliacaoBancaria::AdicionarCaixaExtrato()
{
    if (FNaGradeLigacoes && FCdsCaixaExtrato->RecordCount() > 0) {
        const QList<TnCaixaExtrato *> selecionadas = LigacoesSelecionadas();
        if (selecionadas.size() > 1) {
            // One office for the entries the save makes for every link selected.
            QList<TnCaixa *> caixas;
            for (TnCaixaExtrato *l : selecionadas)
                caixas << CaixasAFazer(*FMotor, l);
            if (caixas.isEmpty())
                throw EnException(L("Nenhuma das ligações selecionadas tem lançamento de caixa a gerar."));
            const QList<int> doPainel = EscritoriosDoPainel(Param(L("pCodigoEscrit")).GetAsString());
            QString texto = doPainel.size() == 1 ? QString::number(doPainel.first()) : QString();
            if (!Ndialogs::nInputQuery(L("Escritório"), texto))
                return;
            bool ok = false;
            const int escritorio = texto.trimmed().toInt(&ok);
            if (!ok || !doPainel.contains(escritorio))
                throw EnException(L("Informe um dos escritórios da conciliação (%1).").arg(Lista(doPainel)));
            for (TnCaixa *c : caixas)
                c->CodigoEscrit = escritorio;
            Mostrar();
            return;
        }
        // The current link: its entry to be made, edited in the detail.
        TnCaixaExtrato *atual = FLinhaLigacao >= 0 && FLinhaLigacao < FCdsCaixaExtrato->RecordCount()
                                    ? FMotor->GetCaixaExtrato(FCdsCaixaExtrato->ValueAt(FLinhaLigacao, 0).toInt())
                                    : nullptr;
        if (!atual || CaixasAFazer(*FMotor, atual).isEmpty())
            throw EnException(L("A ligação atual é de um lançamento que já está no caixa: não há o que alterar."));
        auto detalhe = CriarDMNovoAs<TnFprDPConciliacaoBancariaDetalhe>(L("TnFprDPConciliacaoBancariaDetalhe"));
        detalhe->DeterminarExtrato(*FMotor, *atual);
        if (CaixasAFazer(*FMotor, atual).first()->CodigoEscrit <= 0) {
            const QList<int> escritorios = EscritoriosDoPainel(Param(L("pCodigoEscrit")).GetAsString());
            if (escritorios.size() == 1)
                detalhe->Param(L("pCodigoEscrit")).SetAsInteger(escritorios.first());
        }
        const int linha = FLinhaLigacao;
        if (nExibirModal(*detalhe, 800, 500))
            Mostrar();
        FCdsCaixaExtrato->SetRecNo(linha + 1);
        return;
    }
    if (FSelCaixa.isEmpty() && FSelExtrato.size() == 1) {
        // A statement line without a cash entry: the entry is described in the detail and made at the save.
        TnCaixaExtrato l = FMotor->NovaLigacao();
        l.AddExtrato(*FSelExtrato.cbegin());
        auto detalhe = CriarDMNovoAs<TnFprDPConciliacaoBancariaDetalhe>(L("TnFprDPConciliacaoBancariaDetalhe"));
        detalhe->DeterminarExtrato(*FMotor, l);
        const QList<int> escritorios = EscritoriosDoPainel(Param(L("pCodigoEscrit")).GetAsString());
        if (escritorios.size() == 1)
            detalhe->Param(L("pCodigoEscrit")).SetAsInteger(escritorios.first());
        if (!nExibirModal(*detalhe, 800, 500) || l.Caixas.isEmpty()) {
            // Not confirmed: no entry and no link.
            for (int h : l.Caixas)
                if (TnCaixa *c = FMotor->GetCaixa(h))
                    c->Ligado = false;
            return;
        }
        FMotor->AddCaixaExtrato(l);
        FSelExtrato.clear();
        Mostrar();
        return;
    }
    if (FSelCaixa.isEmpty() || FSelExtrato.isEmpty())
        throw EnException(L("Selecione os lançamentos de caixa e do extrato a ligar."));
    TnCaixaExtrato l = FMotor->NovaLigacao();
    for (auto it = FSelCaixa.cbegin(); it != FSelCaixa.cend(); ++it)
        l.AddCaixa(it.key());
    for (int h : FSelExtrato)
        l.AddExtrato(h);
    // The parts chosen go into the items only once the link is known to add up.
    QHash<int, Decimal> antes;
    for (auto it = FSelCaixa.cbegin(); it != FSelCaixa.cend(); ++it) {
        TnCaixa *c = FMotor->GetCaixa(it.key());
        antes[it.key()] = c->ValorConciliar;
        c->ValorConciliar = it.value();
    }
    if (!FMotor->Confere(l)) {
        const Decimal caixa = FMotor->SomaCaixa(l).Abs(), extrato = FMotor->SomaExtrato(l).Abs();
        for (auto it = antes.cbegin(); it != antes.cend(); ++it)
            FMotor->GetCaixa(it.key())->ValorConciliar = it.value();
        MsgTree(0, TFprMensagens::ValorCaixaDiferenteValorExtrato(caixa, extrato));
        return;
    }
    FMotor->AddCaixaExtrato(l);
    FSelCaixa.clear();
    FSelExtrato.clear();
    Mostrar();
}

void TnFprDPConciliacaoBancaria::DesfazerLigacao(int linha)
{
    if (linha < 0 || linha >= FCdsCaixaExtrato->RecordCount())
        return;
    FMotor->DelCaixaExtrato(FCdsCaixaExtrato->ValueAt(linha, 0).toInt());
    Mostrar();
}

void TnFprDPConciliacaoBancaria::actGravarExecute()
{
    for (const auto &l : FMotor->CaixaExtratos())
        for (int h : l->Caixas)
            if (const TnCaixa *c = FMotor->GetCaixa(h); c && c->Estado == 2 && c->CodigoEscrit <= 0)
                throw EnException(L("Há Lançamentos de Caixa sem Informação do Escritório. Configure Através do Botão "
                                    "Adicionar Caixa/Extrato (F6)"));
    const bool ok = FMotor->SalvarConciliacao();
    GetMsgTreeLista()->Limpar();
    // The tree starts again: a run that records its links asks for them again.
    if (FContarLigacoes > 0)
        PedirItens();
    if (!ok) {
        // The links stay, on the screen and in the engine, to be mended and saved again.
        QStringList motivos;
        for (const TMensagem &m : FMotor->ListaMensagens)
            motivos << m.Mensagem;
        throw EnException(L("A conciliação não foi gravada: %1").arg(motivos.join(L(" "))));
    }
    if (FContarLigacoes > 0)
        ItemGravado(FContarLigacoes);
    MsgTree(5, L("Conciliação realizada com sucesso!"));
    for (int t : FMotor->TransacoesGeradas)
        MsgTree(5, L("Transação Nº %1 foi gerada com sucesso a partir da conciliação!").arg(t));
    // What was saved leaves the engine: the next save cannot record it again.
    Recarregar();
}

void TnFprDPConciliacaoBancaria::actCancelarExecute()
{
    while (!FMotor->CaixaExtratos().empty())
        FMotor->DelCaixaExtrato(FMotor->CaixaExtratos().front()->HashCode);
    FSelCaixa.clear();
    FSelExtrato.clear();
    Mostrar();
}
KALVO_REGISTER_CLASS(TnFprDPConciliacaoBancaria);
