// Collection of bank descriptions from a statement file.
#include "financial/reconciliation/FprDPBuscarDadosCadastraisExtrato.h"

#include "financial/reconciliation/FprDPConciliacaoBancaria.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/finance/ConciliacaoBancaria.h"
#include "framework/finance/ExtratoBancario.h"
#include "framework/finance/FprMensagens.h"
#include "framework/modules/DMClientDataSet.h"

namespace
{
const char *const kCodigo = "Codigo";
const char *const kDescricao = "Descricao";
const char *const kSelecionar = "Selecionar";
} // namespace

void TnFprDPBuscarDadosCadastraisExtrato::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    for (int h : {51, 7}) {
        TnMenuRecurso m;
        m.hosts = {h};
        m.caption = L("Buscar Dados Cadastrais no Extrato Bancário");
        m.index = h == 51 ? 3 : -1;
        m.separador = h == 51;
        m.criarMenu = false;
        m.controlaDireito = false;
        d.Menus << m;
    }
    nGerarActionsRecurso(list, host, L("TnFprDPBuscarDadosCadastraisExtrato"), d, L("CodigoEscrit"));
}

void TnFprDPBuscarDadosCadastraisExtrato::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Buscar Dados Cadastrais no Extrato Bancário"));
    p.Add({.Alias = L("pCodigoEscrit"), .Caption = L("Escritório"), .Requerid = true, .Dicionario = L("CodigoEscrit")});
    FprParametrosArquivoExtrato(p);

    TnClientDataSet &ds = nClientDataSet();
    ds.AddField<TnIntegerField>(L(kCodigo))->SetDisplayLabel(L("Código"));
    ds.AddField<TnStringField>(L(kDescricao), 100)->SetDisplayLabel(L("Descrição"));
    ds.AddField<TnIntegerField>(L(kSelecionar))->SetDisplayLabel(L("Selecionar"));
    ds.CreateDataSet();
    ds.FieldByName(L(kCodigo))->SetVisible(false);
    ds.FieldByName(L(kSelecionar))->SetVisible(false);
    AdicionarGrade({.Nome = L("grdImportacao"),
                    .DataSet = &ds,
                    .Colunas = {L(kDescricao)},
                    .OnEscolher = [this](int linha) { Marcar(linha); },
                    .CorLinha =
                        [this](int linha) {
                            const TnClientDataSet &d = nClientDataSet();
                            return d.ValueAt(linha, d.FieldIndex(L(kSelecionar))).toInt() == 1 ? 0xC0F0C0 : 0;
                        }});
    AdicionarBotao({.Nome = L("btnInverter"), .Caption = L("Inverter Seleção"), .Atalho = L("F6"), .OnClick = [this] {
                        InverterSelecao();
                    }});
    AdicionarBotao(
        {.Nome = L("btnSalvar"), .Caption = L("Salvar"), .Atalho = L("F4"), .Habilitado = false, .OnClick = [this] {
             Salvar();
         }});
}

int TnFprDPBuscarDadosCadastraisExtrato::ItensMarcados() const
{
    const TnClientDataSet &ds = nClientDataSet();
    int n = 0;
    for (int r = 0; r < ds.RecordCount(); ++r)
        n += ds.ValueAt(r, ds.FieldIndex(L(kSelecionar))).toInt() == 1 ? 1 : 0;
    return n;
}

void TnFprDPBuscarDadosCadastraisExtrato::AtualizarBotoes()
{
    SetBotaoHabilitado(L("btnSalvar"), ItensMarcados() > 0);
    NotificarGrades();
}

void TnFprDPBuscarDadosCadastraisExtrato::Executar()
{
    TnDMPowerParam::Executar();
    TnClientDataSet &ds = nClientDataSet();
    ds.EmptyDataSet();
    FDescrExt.clear();
    auto feitos = Nutildb::AbrirSQL(L("select DESCREXTRATO from FPRCBEXTRATO order by CODIGOEXTRATO"));
    for (; !feitos->Eof(); feitos->Next())
        FDescrExt << feitos->Fields(0)->AsString();

    // An engine of this run's own: a reconciliation open elsewhere keeps its statement.
    TnConciliacaoBancaria motor;
    motor.CodigoEscrit = Param(L("pCodigoEscrit")).GetAsString().trimmed();
    motor.TipoArquivo = Param(L("pTipoArquivo")).GetAsInteger();
    motor.CaminhoArquivo = Param(L("pCaminhoArq")).GetAsString();
    if (!motor.CarregarArquivo() || !motor.CarregarExtrato())
        throw EnException(motor.ListaMensagens.isEmpty() ? QString() : motor.ListaMensagens.first().Mensagem);
    if (motor.Extratos().empty())
        throw EnException(L("O arquivo de extrato não tem lançamentos."));
    QStringList lista = FDescrExt;
    int codigo = 0;
    for (const auto &e : motor.Extratos()) {
        const QString d = TnConciliacaoBancaria::DescricaoGravada(e->Historico);
        if (d.isEmpty() || lista.contains(d))
            continue;
        lista << d;
        ds.AppendRow({++codigo, d, 1});
    }
    ds.First();
    if (ds.IsEmpty())
        MsgTree(4, L("Todas as descrições do extrato já estão cadastradas."));
    AtualizarBotoes();
}

void TnFprDPBuscarDadosCadastraisExtrato::Marcar(int linha)
{
    TnClientDataSet &ds = nClientDataSet();
    if (linha < 0 || linha >= ds.RecordCount())
        return;
    ds.SetRecNo(linha + 1);
    ds.Edit();
    TnField *sel = ds.FieldByName(L(kSelecionar));
    sel->SetAsInteger(sel->AsInteger() == 1 ? 0 : 1);
    ds.Post();
    AtualizarBotoes();
}

void TnFprDPBuscarDadosCadastraisExtrato::InverterSelecao()
{
    TnClientDataSet &ds = nClientDataSet();
    for (int r = 0; r < ds.RecordCount(); ++r) {
        ds.SetRecNo(r + 1);
        ds.Edit();
        TnField *sel = ds.FieldByName(L(kSelecionar));
        sel->SetAsInteger(sel->AsInteger() == 1 ? 0 : 1);
        ds.Post();
    }
    ds.First();
    AtualizarBotoes();
}

void TnFprDPBuscarDadosCadastraisExtrato::Salvar()
{
    TnClientDataSet &ds = nClientDataSet();
    const int iSel = ds.FieldIndex(L(kSelecionar)), iDescr = ds.FieldIndex(L(kDescricao));
    QStringList novas;
    QList<QVariantList> ficam;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        QVariantList v;
        for (int c = 0; c < ds.FieldCount(); ++c)
            v << ds.ValueAt(r, c);
        if (ds.ValueAt(r, iSel).toInt() == 1)
            novas << ds.ValueAt(r, iDescr).toString();
        else
            ficam << v;
    }
    // Every marked description or none: one transaction, each insert with bound values.
    TnDMConexao &con = nDMConexao();
    {
        TnTransacao tr(con);
        for (const QString &texto : novas) {
            const QString d = TnConciliacaoBancaria::DescricaoGravada(texto);
            if (nDMSQLDataSet::PegarTemRegistro(L("FPRCBEXTRATO"), L("DESCREXTRATO = ?"), {d}, &con))
                throw EnException(TFprMensagens::DescricaoBancariaJaExiste(d));
            nDMSQLDataSet::nProximoCodigoSeguro(
                L("FPRCBEXTRATO"), L("CODIGOEXTRATO"), QString(), {},
                [&](qint64 codigo) {
                    Nutildb::ExecutarSQLDireto(
                        L("insert into FPRCBEXTRATO (CODIGOEXTRATO, DESCREXTRATO) values (?, ?)"), {codigo, d}, &con);
                },
                {}, &con);
        }
        tr.Commit();
    }
    FDescrExt << novas;
    ds.EmptyDataSet();
    for (const QVariantList &v : ficam)
        ds.AppendRow(v);
    ds.First();
    GetMsgTreeLista()->Limpar();
    MsgTree(5, L("Descrições bancárias salvas com sucesso!"));
    AtualizarBotoes();
}
KALVO_REGISTER_CLASS(TnFprDPBuscarDadosCadastraisExtrato);
