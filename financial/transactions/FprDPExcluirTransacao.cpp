// Deleting marked transactions of an office.
#include "financial/transactions/FprDPExcluirTransacao.h"
#include "financial/transactions/FprDescricaoAcerto.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/data/Fields.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/FprDireitos.h"
#include "framework/finance/FprMensagens.h"
#include "framework/finance/Transacao.h"
#include "framework/modules/CodigoDaLista.h"
#include "framework/modules/MsgTree.h"
#include "framework/modules/ParamComum.h"

#include <QRegularExpression>
#include <QSet>

namespace
{
const char *const kMarca = "ExluirTransacao";

bool Integracao(int tipoAcerto)
{
    return tipoAcerto == 5 || tipoAcerto == 6 || tipoAcerto == 8;
}

QString MsgIntegracao()
{
    return L("Transações de integração não podem ser excluídas, essa operação deve ser feita no módulo de origem da "
             "mesma!");
}
} // namespace

void TnFprDPExcluirTransacao::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7, 51}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TnFprDPExcluirTransacao"), L("02 Movimentos\\Área de Trabalho\\Transação"),
                                    L("Exclusão"));
    a->SetVerificaSelecao(PegarVerificaSelecao());
    a->SetCriarMenu(false);
}

void TnFprDPExcluirTransacao::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    SetActionGravar(true);
    SetActionCancelar(true);
    SetMsgTreeExibir(true);
    const bool edicao0 = PegarProduto() == 0;
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Exclusão"));
    int pos = 0;
    p.Add({.Alias = L("pCodigoEscrit"),
           .ParType = edicao0 ? npqptUser : npqptHidden,
           .Position = pos++,
           .Requerid = edicao0,
           .Dicionario = L("CodigoEscrit")});
    p.Add({.Alias = L("pOperacao"),
           .Caption = L("Tipo Operação"),
           .CtrlType = ntcCheckListBox,
           .CtrlNameValues = L("Recebimento=1;Pagamento=2;Movimentação=3"),
           .Position = pos++,
           .Requerid = true,
           .Hint = L("1 Recebimento, 2 Pagamento, 3 Movimentação; separados por \";\"")});
    p.Add({.Alias = L("pFinalidade"),
           .Caption = L("Finalidade"),
           .CtrlType = ntcCheckListBox,
           .CtrlNameValues = L("Transação=1;Negociação=2;Desconto Bancário=3;Conciliação Bancária=4;Integração "
                               "Locação=5;Integração Venda=6;Integração Faturamento=7;Integração Incorporação=8"),
           .Position = pos++,
           .Hint = L("Finalidades (1 Transação ... 8 Integração Incorporação); separadas por \";\"")});
    p.Add({.Alias = L("pDataInicial"), .Caption = L("Período"), .Position = pos++, .Dicionario = L("DicData")});
    p.Add({.Alias = L("pDataFinal"), .Caption = L("Período Final"), .Position = pos++, .Dicionario = L("DicData")});
    p.Add({.Alias = L("pValor"), .Caption = L("Valor R$"), .Position = pos++, .Dicionario = L("DicValor")});
    p.Add({.Alias = L("pCodigoAcerto"),
           .Caption = L("Transação"),
           .Position = pos++,
           .Consult = L("TnFprDCFprAcerto"),
           .ConsultFields = L("CODIGOACERTO;CODIGOESCRIT=pCodigoEscrit"),
           .ConsultMultSelect = true,
           .Hint = L("Transações: códigos e intervalos, 1,3;5-9")});
    p.Add({.Alias = L("pCodigoConta"),
           .Caption = L("Contas"),
           .Position = pos++,
           .Consult = L("nFprDCFPRCONTAMovCaixa"),
           .ConsultFields = L("CODIGOCONTA"),
           .ConsultMultSelect = true,
           .Hint = L("Contas das linhas: códigos e intervalos, 1,3;5-9")});
    p.Add({.Alias = L("pCodigoUsuario"),
           .Caption = L("Usuários"),
           .Position = pos++,
           .Consult = L("TnDCUsuario"),
           .ConsultFields = L("CODIGOUSUARIO"),
           .ConsultMultSelect = true,
           .Hint = L("Usuários: códigos e intervalos, 1,3;5-9")});
    p.Add({.Alias = L("pOrigemDadoCL"),
           .Caption = L("Origem Dado"),
           .CtrlType = ntcCheckListBox,
           .CtrlNameValues = L("Automático=1;Digitado=2;Importado=3"),
           .Position = pos++,
           .Hint = L("1 Automático, 2 Digitado, 3 Importado; separados por \";\"")});
    p.Add({.Alias = L("pCodigoPessoaFin"),
           .Caption = L("Fornecedores/Clientes"),
           .Position = pos++,
           .Consult = L("nMobDCPESSOA"),
           .ConsultFields = L("CODIGOPESSOAFIN"),
           .ConsultMultSelect = true,
           .CaptionSeparador = L("Recebimento/Pagamento")});
    p.Add({.Alias = L("pCodigoPagarCab"),
           .Caption = L("Chave Conta Pagar"),
           .Position = pos++,
           .Consult = L("TnFprDCFPRContaPagarCab"),
           .ConsultFields = L("CODIGOPAGARCAB;CODIGOESCRIT=pCodigoEscrit"),
           .Tipo = TnTipoValorParam::Inteiro});
    if (edicao0)
        p.Add({.Alias = L("pContaReceber"),
               .Caption = L("Documento"),
               .Position = pos++,
               .Dicionario = L("NumeroDctoCR"),
               .MaxLength = 15});
    else
        p.Add({.Alias = L("pContaReceber"),
               .Caption = L("Chave Conta Receber"),
               .Position = pos++,
               .Dicionario = L("CodigoReceberCab"),
               .Consult = L("TnFprDCFprContaReceberCab"),
               .ConsultFields = L("CODIGORECEBERCAB;CODIGOESCRIT=pCodigoEscrit"),
               .Tipo = TnTipoValorParam::Inteiro});
    p.Add({.Alias = L("pSerieNS"),
           .Caption = L("Série Nota"),
           .ParType = edicao0 ? npqptUser : npqptHidden,
           .Position = pos++,
           .MaxLength = 4});
    p.Add({.Alias = L("pNumeroNS"),
           .Caption = L("Número Nota"),
           .ParType = edicao0 ? npqptUser : npqptHidden,
           .Position = pos++,
           .Tipo = TnTipoValorParam::Inteiro});
    p.OnParamChange = [this](TnpqPowerParam &, TnpqParamItem &item) {
        if (item.Alias().compare(L("pOperacao"), Qt::CaseInsensitive) == 0)
            HabilitarFiltrosOperacao();
    };

    TnClientDataSet &ds = nClientDataSet();
    ds.AddField<TnIntegerField>(L("CodigoAcerto"))->SetDisplayLabel(L("Transação"));
    ds.FieldByName(L("CodigoAcerto"))->SetRequired(true);
    ds.AddField<TnDateTimeField>(L("DataAcerto"))->SetDisplayLabel(L("Data"));
    ds.AddField<TnStringField>(L("Finalidade"), 30)->SetDisplayLabel(L("Finalidade"));
    ds.AddField<TnStringField>(L("TipoOperacao"), 20)->SetDisplayLabel(L("Tipo Operação"));
    TnField *valor = ds.AddField<TnFMTBCDField>(L("ValorAcerto"), 2, 18);
    valor->SetDisplayLabel(L("Valor"));
    valor->SetDisplayFormat(L("#,##0.00"));
    ds.AddField<TnIntegerField>(L("CodigoUsuario"))->SetDisplayLabel(L("Usuário"));
    ds.AddField<TnDateTimeField>(L("DataAlteracao"))->SetDisplayLabel(L("Última Alteração"));
    ds.AddField<TnStringField>(L("OrigemDado"), 15)->SetDisplayLabel(L("Origem Dado"));
    ds.AddField<TnStringField>(L("Excluir"), 3)->SetDisplayLabel(L("Excluir"));
    ds.AddField<TnIntegerField>(L(kMarca))->SetVisible(false);
    ds.AddField<TnIntegerField>(L("TipoAcerto"))->SetVisible(false);
    ds.AddField<TnIntegerField>(L("FinalidadeAcerto"))->SetVisible(false);
    ds.CreateDataSet();
    AdicionarGrade(
        {.Nome = L("grdTransacoes"),
         .Caption = L("Transações (&2)"),
         .DataSet = &ds,
         .Pagina = L("Transações (&2)"),
         .Colunas = {L("CodigoAcerto"), L("DataAcerto"), L("Finalidade"), L("TipoOperacao"), L("ValorAcerto"),
                     L("CodigoUsuario"), L("DataAlteracao"), L("OrigemDado"), L("Excluir")},
         .OnEscolher = [this](int linha) { Selecionar(linha); },
         .CorLinha =
             [this](int linha) {
                 if (Marca(linha) == 1)
                     return 0x90EE90;
                 return PodeExcluir(linha) ? 0 : 0xC0C0C0;
             },
         .OnLinhaAtual = [this](int linha) { FLinhaAtual = linha; }});
    AdicionarBotao({.Nome = L("btnSelecionar"),
                    .Caption = L("Selecionar"),
                    .Hint = L("Selecionar transação para exclusão"),
                    .Atalho = L("Ctrl+Return"),
                    .OnClick = [this] { Selecionar(FLinhaAtual); }});
    AdicionarBotao({.Nome = L("btnSelecionarTodos"),
                    .Caption = L("Selecionar Todos"),
                    .Hint = L("Selecionar todas as transação para exclusão"),
                    .Atalho = L("Ctrl+Ins"),
                    .OnClick = [this] { SelecionarTodos(); }});
}

void TnFprDPExcluirTransacao::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    // The office required is proposed from the selection the clerk works in.
    nParamComum::ProporEscritorioDaSelecao(npqPowerParam());
    HabilitarFiltrosOperacao();
}

void TnFprDPExcluirTransacao::HabilitarFiltrosOperacao()
{
    QSet<QString> operacoes;
    for (const QString &v :
         Param(L("pOperacao")).GetAsString().split(QRegularExpression(L("[;,\\s]+")), Qt::SkipEmptyParts))
        operacoes << v.trimmed();
    const bool receb = operacoes.contains(L("1")), pag = operacoes.contains(L("2"));
    const auto habilitar = [this](const char *alias, bool habilitado) {
        if (!habilitado)
            Param(L(alias)).Clear();
        EdEnabledField(L(alias), habilitado);
    };
    habilitar("pCodigoPessoaFin", receb || pag);
    habilitar("pCodigoPagarCab", pag);
    habilitar("pContaReceber", receb);
    if (PegarProduto() == 0) {
        habilitar("pSerieNS", receb);
        habilitar("pNumeroNS", receb);
    }
}

void TnFprDPExcluirTransacao::ValidarDado()
{
    TnDMPowerParamTab::ValidarDado();
    // Where the office is not shown it is the selection's; with none selected there is no office to list from.
    if (Param(L("pCodigoEscrit")).GetAsString().trimmed().isEmpty())
        throw EnField(L("pCodigoEscrit"), L("Parâmetros de seleção não informados: CodigoEscrit."));
    for (const char *codigo : {"pCodigoAcerto", "pCodigoPagarCab", "pContaReceber", "pCodigoUsuario"})
        nCodigoDaLista::Checar(npqPowerParam(), L(codigo));
    nParamComum::ValidarPeriodo(npqPowerParam(), L("A Data Final não pode inferior a Data Inicial, verifique!"));
}

void TnFprDPExcluirTransacao::Executar()
{
    TnDMPowerParamTab::Executar();
    const bool edicao0 = PegarProduto() == 0;
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    const auto texto = [this](const char *alias) { return Param(L(alias)).GetAsString().trimmed(); };
    nParamComum::ValidarPeriodo(npqPowerParam(), L("A Data Final não pode inferior a Data Inicial, verifique!"));
    const QDate ini = Param(L("pDataInicial")).GetAsDate(), fim = Param(L("pDataFinal")).GetAsDate();
    const QString pessoa = texto("pCodigoPessoaFin"), contas = texto("pCodigoConta");
    const int pagarCab = Param(L("pCodigoPagarCab")).GetAsIntegerDef(0);
    const QString receber = texto("pContaReceber"), serie = texto("pSerieNS");
    const int numeroNS = Param(L("pNumeroNS")).GetAsIntegerDef(0);
    const bool filtroReceber = !receber.isEmpty() || (edicao0 && (!serie.isEmpty() || numeroNS > 0));

    QString sql = L("select distinct AC.CODIGOACERTO, AC.DATAACERTO, AC.TIPOACERTO, AC.FINALIDADEACERTO, "
                    "AC.VALORACERTO, AC.CODIGOUSUARIO, AC.DATAHORAALTERACAO, AC.ORIGEMDADO from FPRACERTO AC ");
    QVariantList params;
    const auto intervalo = [&](const char *coluna, const QString &valor) {
        if (valor.isEmpty())
            return;
        const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L(coluna), valor);
        sql += L(" and ") + c.sql;
        params += c.params;
    };
    if (!contas.isEmpty()) {
        sql += L("join FPRACERTOCX CX on CX.CODIGOESCRIT = AC.CODIGOESCRIT and CX.CODIGOACERTO = AC.CODIGOACERTO");
        intervalo("CX.CODIGOCONTA", contas);
        sql += u' ';
    }
    if (!pessoa.isEmpty() || pagarCab > 0 || filtroReceber) {
        QStringList partes;
        if (!pessoa.isEmpty() || pagarCab > 0) {
            QString cp = L("select distinct AP.CODIGOESCRIT, AP.CODIGOACERTO, CP.CODIGOPESSOAFIN from FPRACERTOCP AP "
                           "join FPRCONTAPAGAR CP on CP.CODIGOESCRIT = AP.CODIGOESCRIT and CP.CODIGOPAGARCAB = "
                           "AP.CODIGOPAGARCAB and CP.CODIGOPAGAR = AP.CODIGOPAGAR where AP.CODIGOESCRIT = ?");
            params << escrit;
            if (pagarCab > 0) {
                cp += L(" and AP.CODIGOPAGARCAB = ?");
                params << pagarCab;
            }
            partes << cp;
        }
        if (pagarCab <= 0 && (!pessoa.isEmpty() || filtroReceber)) {
            // Receipts of the financial receivables; in edition 0 they stand beside the billing ones, whose
            // document, series and number belong to billing alone.
            if (!edicao0 || !filtroReceber) {
                QString cr = L("select distinct AR.CODIGOESCRIT, AR.CODIGOACERTO, CR.CODIGOPESSOAFIN from FPRACERTOCR "
                               "AR join FPRCONTARECEBER CR on CR.CODIGOESCRIT = AR.CODIGOESCRIT and "
                               "CR.CODIGORECEBERCAB = AR.CODIGORECEBERCAB and CR.CODIGORECEBER = AR.CODIGORECEBER "
                               "where AR.CODIGOESCRIT = ?");
                params << escrit;
                if (!edicao0 && !receber.isEmpty()) {
                    cr += L(" and AR.CODIGORECEBERCAB = ?");
                    params << Param(L("pContaReceber")).GetAsInteger();
                }
                partes << cr;
            }
            if (edicao0) {
                // Billing receipts keep the receivables they settled by document, and cash-sale invoices by
                // series and number.
                QString cr = L("select distinct AR.CODIGOESCRIT, AR.CODIGOACERTO, CR.CODIGOCLIENTE as CODIGOPESSOAFIN "
                               "from FPRACERTOCXFINCR AR join CONTARECEBER CR on CR.CODIGOESCRIT = AR.CODIGOESCRIT and "
                               "CR.NUMERODCTOCR = AR.NUMERODCTOCR where CR.CODIGOESCRIT = ?");
                QString nf = L("select distinct VI.CODIGOESCRIT, VI.CODIGOACERTO, CR.CODIGOCLIENTE as "
                               "CODIGOPESSOAFIN from FPRACERTOCXFINSERVICONOTA VI join SERVICONOTA CR on "
                               "CR.CODIGOESCRIT = VI.CODIGOESCRIT and CR.SERIENS = VI.SERIENS and CR.NUMERONS = "
                               "VI.NUMERONS where CR.CODIGOESCRIT = ?");
                QVariantList pcr{escrit}, pnf{escrit};
                if (!serie.isEmpty()) {
                    cr += L(" and CR.SERIENS = ?");
                    nf += L(" and CR.SERIENS = ?");
                    pcr << serie;
                    pnf << serie;
                }
                if (numeroNS > 0) {
                    cr += L(" and CR.NUMERONS = ?");
                    nf += L(" and CR.NUMERONS = ?");
                    pcr << numeroNS;
                    pnf << numeroNS;
                }
                if (!receber.isEmpty()) {
                    cr += L(" and CR.NUMERODCTOCR = ?");
                    pcr << receber;
                }
                partes << cr;
                params += pcr;
                // An invoice has no receivable document: a document typed leaves the invoices out.
                if (receber.isEmpty()) {
                    partes << nf;
                    params += pnf;
                }
            }
        }
        sql += L("join (") + partes.join(L(" union all ")) +
               L(") PE on AC.CODIGOESCRIT = PE.CODIGOESCRIT and AC.CODIGOACERTO = PE.CODIGOACERTO ");
    }
    sql += L("where AC.CODIGOESCRIT = ?");
    params << escrit;
    intervalo("AC.FINALIDADEACERTO", texto("pOperacao"));
    intervalo("AC.TIPOACERTO", texto("pFinalidade"));
    intervalo("AC.CODIGOACERTO", texto("pCodigoAcerto"));
    intervalo("AC.CODIGOUSUARIO", texto("pCodigoUsuario"));
    intervalo("AC.ORIGEMDADO", texto("pOrigemDadoCL"));
    intervalo("PE.CODIGOPESSOAFIN", pessoa);
    if (!texto("pValor").isEmpty()) {
        sql += L(" and AC.VALORACERTO = ?");
        params << QVariant::fromValue(Param(L("pValor")).GetAsDecimal());
    }
    if (ini.isValid()) {
        sql += L(" and AC.DATAACERTO >= ?");
        params << ini;
    }
    if (fim.isValid()) {
        sql += L(" and AC.DATAACERTO <= ?");
        params << fim;
    }
    sql += L(" order by AC.CODIGOACERTO");

    TnClientDataSet &ds = nClientDataSet();
    ds.EmptyDataSet();
    FCountTransPodeExcluir = 0;
    FCountTransSelect = 0;
    auto q = Nutildb::AbrirSQL(sql, params);
    const auto inteiro = [&](int i) { return nValor::IsNull(q->Fields(i)->Value()) ? 0 : q->Fields(i)->AsInteger(); };
    for (q->First(); !q->Eof(); q->Next()) {
        const int tipo = inteiro(2), finalidade = inteiro(3), origem = inteiro(7);
        const QVariant usuario = q->Fields(5)->Value(), alteracao = q->Fields(6)->Value();
        ds.AppendRow({q->Fields(0)->Value(), q->Fields(1)->Value(), nFprDescricaoAcerto::TipoAcerto(tipo),
                      TFprListDescricao::DescricaoFinalidadeAcertoExtenso(finalidade), q->Fields(4)->Value(),
                      nValor::IsNull(usuario) ? QVariant() : usuario,
                      nValor::IsNull(alteracao) ? QVariant() : alteracao,
                      origem == 1   ? L("Automático")
                      : origem == 2 ? L("Digitado")
                      : origem == 3 ? L("Importado")
                                    : QString(),
                      L("Não"), 0, tipo, finalidade});
        if (!Integracao(tipo))
            ++FCountTransPodeExcluir;
    }
    ds.First();
    NotificarGrades();
}

int TnFprDPExcluirTransacao::Marca(int linha) const
{
    const TnClientDataSet &ds = nClientDataSet();
    return linha >= 0 && linha < ds.RecordCount() ? ds.ValueAt(linha, ds.FieldIndex(L(kMarca))).toInt() : 0;
}

bool TnFprDPExcluirTransacao::PodeExcluir(int linha) const
{
    const TnClientDataSet &ds = nClientDataSet();
    return !Integracao(ds.ValueAt(linha, ds.FieldIndex(L("TipoAcerto"))).toInt());
}

void TnFprDPExcluirTransacao::SetMarca(int linha, int valor)
{
    TnClientDataSet &ds = nClientDataSet();
    if (Marca(linha) == valor)
        return;
    ds.SetRecNo(linha + 1);
    ds.Edit();
    ds.FieldByName(L(kMarca))->SetAsInteger(valor);
    ds.FieldByName(L("Excluir"))->SetAsString(valor == 1 ? L("Sim") : L("Não"));
    ds.Post();
    FCountTransSelect += valor == 1 ? 1 : -1;
}

bool TnFprDPExcluirTransacao::Marcar(int linha, bool silencioso)
{
    if (!PodeExcluir(linha)) {
        if (!silencioso)
            throw EnException(MsgIntegracao());
        return false;
    }
    const TnClientDataSet &ds = nClientDataSet();
    ValidarUsuarioTemDireito(3, ds.ValueAt(linha, ds.FieldIndex(L("FinalidadeAcerto"))).toInt());
    SetMarca(linha, 1);
    return true;
}

void TnFprDPExcluirTransacao::Selecionar(int linha)
{
    TnClientDataSet &ds = nClientDataSet();
    if (linha < 0 || linha >= ds.RecordCount())
        return;
    if (Marca(linha) == 1)
        SetMarca(linha, 0);
    else
        Marcar(linha, false);
    ds.SetRecNo(linha + 1);
    NotificarGrades();
}

void TnFprDPExcluirTransacao::SelecionarTodos()
{
    TnClientDataSet &ds = nClientDataSet();
    const int atual = ds.RecNo();
    if (FCountTransSelect == FCountTransPodeExcluir) {
        for (int r = 0; r < ds.RecordCount(); ++r)
            SetMarca(r, 0);
        FCountTransSelect = 0;
    } else {
        // The rights first, so that a refusal leaves the marks as they were.
        QSet<int> finalidades;
        for (int r = 0; r < ds.RecordCount(); ++r)
            if (PodeExcluir(r))
                finalidades << ds.ValueAt(r, ds.FieldIndex(L("FinalidadeAcerto"))).toInt();
        for (int f : std::as_const(finalidades))
            ValidarUsuarioTemDireito(3, f);
        for (int r = 0; r < ds.RecordCount(); ++r)
            if (Marca(r) == 0)
                Marcar(r, true);
        FCountTransSelect = FCountTransPodeExcluir;
    }
    if (atual > 0 && atual <= ds.RecordCount())
        ds.SetRecNo(atual);
    NotificarGrades();
}

bool TnFprDPExcluirTransacao::TemAlteracaoPendente() const
{
    return FCountTransSelect > 0;
}

void TnFprDPExcluirTransacao::actGravarExecute()
{
    TnDMPowerParamTab::actGravarExecute();
    TnClientDataSet &ds = nClientDataSet();
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    const int iCodigo = ds.FieldIndex(L("CodigoAcerto")), iFinalidade = ds.FieldIndex(L("FinalidadeAcerto"));
    QList<int> removidas;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        if (Marca(r) != 1 || !PodeExcluir(r))
            continue;
        const int codigo = ds.ValueAt(r, iCodigo).toInt();
        bool ok = false;
        QString motivo;
        try {
            // A transaction of its own: the editor's, if one is open, is left alone.
            TTransacao t;
            t.Clear();
            t.CodigoEscrit = escrit;
            t.CodigoTransacao = codigo;
            t.FinalidadeAcerto = ds.ValueAt(r, iFinalidade).toInt();
            t.RemoverCheques = true;
            ok = t.Deletar() && t.OperacaoSucesso;
            if (!ok)
                motivo = t.TextoMensagens();
        } catch (const EnException &e) {
            motivo = e.Message();
        }
        if (ok) {
            MsgTree(tmSucesso,
                    L("A Transação Nº %1 foi removida com o cancelamento dos cheques selecionados!").arg(codigo));
            removidas << r;
        } else {
            TnMsgTreeNode *no = MsgTree(tmErro, L("Erro ao tentar remover a transação Nº %1").arg(codigo));
            if (!motivo.trimmed().isEmpty())
                MsgTree(tmErro, motivo.trimmed(), no);
        }
    }
    for (int i = removidas.size() - 1; i >= 0; --i) {
        ds.SetRecNo(removidas[i] + 1);
        ds.Delete();
        --FCountTransSelect;
        --FCountTransPodeExcluir;
    }
    ds.MergeChangeLog();
    ds.First();
    NotificarGrades();
}

void TnFprDPExcluirTransacao::actCancelarExecute()
{
    TnDMPowerParamTab::actCancelarExecute();
    TnClientDataSet &ds = nClientDataSet();
    const int atual = ds.RecNo();
    for (int r = 0; r < ds.RecordCount(); ++r)
        SetMarca(r, 0);
    FCountTransSelect = 0;
    if (atual > 0 && atual <= ds.RecordCount())
        ds.SetRecNo(atual);
    NotificarGrades();
}
KALVO_REGISTER_CLASS(TnFprDPExcluirTransacao);
