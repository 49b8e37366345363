// Client browse: the clients with their names, federal registration, e-mail and exit date; in edition 3 the Kzr
// module's client table, whose names and e-mails are stored enciphered and are deciphered as they are read.
#include "shared/KalvoDCCliente.h"

#include "framework/core/Crypto.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Hooks.h"
#include "framework/core/Literal.h"
#include "framework/core/Settings.h"
#include "framework/data/Connection.h"
#include "framework/finance/FprDireitos.h"
#include "shared/GarvetAcoes.h"

#include <QDir>
#include <QFileInfo>

namespace
{

// Builds the client list's resource and fills the list in two shapes, chosen by the running
// edition and host. Recurso gives the common definition, Ajustar rewrites its statement and fields
// for edition 3, and the same edition test decides whether DecifrarLinhas works on the rows.
// Deciphering follows both open and refresh, because each brings the stored text again. The Kzr
// variant reuses all of this with its own menu entry and a connection that it sets before the
// inherited creation runs.
constexpr int kEdicaoKzr = 3;
constexpr int kHostAtivos = 76;

bool Eh(const QString &a, const char *b)
{
    return a.compare(L(b), Qt::CaseInsensitive) == 0;
}

// One enciphered text; an empty one stays empty.
QString Decifrar(const QString &v)
{
    return v.isEmpty() ? v : nCrypto::Descriptografar(v);
}
} // namespace

TKalvoDCCliente::TKalvoDCCliente() = default;
TKalvoDCCliente::~TKalvoDCCliente() = default;

TnRecursoDM TKalvoDCCliente::Recurso()
{
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.Caption = L("Cliente");
    r.CadCons = L("KalvoDMPessoaFinCliente");
    r.OrdemCaption = L("Cliente");
    r.nLogChanges = false;
    r.Indexs = {{L("Cliente"), L("CodigoCliente")}, {L("Código / Razão Social"), L("RazaoSocialCliente")}};
    // The e-mail comes from a subselect with min, so a client with several contacts of types 7 to
    // 9 still gives one row, and one with none gives a null e-mail. The inner join leaves out a
    // client without its PESSOAFINANCEIRO row.
    r.CommandText = L("select C.CODIGOPESSOAFIN as CODIGOCLIENTE, P.NOME as RAZAOSOCIALCLIENTE, "
                      "P.APELIDO as NOMEFANTASIACLIENTE, P.INSCFEDERAL as INSCRFEDERAL, "
                      "(select min(PC.VALOR) from PESSOACONTATO PC where PC.CODIGOPESSOAFIN = C.CODIGOPESSOAFIN "
                      "and PC.TIPOCONTATO between 7 and 9) as EMAILCLIENTE, C.DATABAIXACLIENTE "
                      "from PESSOAFINCLIENTE C join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = C.CODIGOPESSOAFIN "
                      "order by C.CODIGOPESSOAFIN");
    r.Menu({7}, L("01 Cadastros\\00 Consultas"), L("Clientes"), 13);
    r.DefAdic.Menus.last().criarMenu = false;
    {
        TnCampoRecurso &c = r.Campo(L("CODIGOCLIENTE"))
                                .Label(L("Cliente"))
                                .Tipagem(TnFieldType::Integer)
                                .Dicionario(L("CODIGOPESSOAFIN"))
                                .Faixa(1, 999999999)
                                .AutoIncrementar();
        c.ConstraintErrorMessage = L("Código do cliente inválido!");
    }
    r.Campo(L("RAZAOSOCIALCLIENTE"))
        .Label(L("Razão Social"))
        .Tipagem(TnFieldType::String, 100)
        .Largura(40)
        .Dicionario(L("DICSTR100"))
        .Definicao.Hint = L("Razão social do cliente");
    r.Campo(L("NOMEFANTASIACLIENTE"))
        .Label(L("Nome Fantasia"))
        .Tipagem(TnFieldType::String, 100)
        .Largura(40)
        .Dicionario(L("DICSTR100"))
        .Definicao.Hint = L("Informe o nome fantasia do cliente");
    {
        TnCampoRecurso &c = r.Campo(L("INSCRFEDERAL"))
                                .Label(L("Inscrição Federal"))
                                .Tipagem(TnFieldType::String, 18)
                                .Largura(18)
                                .Dicionario(L("DICINSCFEDERAL"));
        c.Definicao.LinkKeyFields = L("INSCRFEDERAL");
        c.Definicao.Hint = L("Informe o número da inscrição federal do cliente");
    }
    {
        TnCampoRecurso &c =
            r.Campo(L("EMAILCLIENTE")).Label(L("E-Mail")).Tipagem(TnFieldType::String, 1000).Largura(30);
        c.Definicao.Hint = L("Informe o endereço eletrônico do cliente");
    }
    r.Campo(L("DATABAIXACLIENTE"))
        .Label(L("Data Baixa Cliente"))
        .Tipagem(TnFieldType::Date)
        .Dicionario(L("DICDATA"))
        .Definicao.Hint = L("Informe a data de baixa do cliente");
    return r;
}

// Edition 3 reads the Kzr module's client table with its reseller code and without
// the federal registration; host 76 lists only its active clients.
TnRecursoDM TKalvoDCCliente::Ajustar(TnRecursoDM r)
{
    const bool ativos = nHostModule() == kHostAtivos;
    if (PegarProduto() != kEdicaoKzr) {
        // Only the dictionary name is dropped here; the label, type and width given by Recurso
        // stay.
        r.Campo(L("INSCRFEDERAL")).Definicao.Dicionario.clear();
        return r;
    }
    // The select list goes in step with the field list below: host 76 gets no DATABAIXACLIENTE, as
    // its where clause already keeps to CLIENTEATIVO = '1'. Each appended piece brings its own
    // leading comma or space, and a new one must do the same.
    QString sql = L("select t_t.CODIGOCLIENTE, t_t.RAZAOSOCIALCLIENTE, t_t.NOMEFANTASIACLIENTE, t_t.EMAILCLIENTE");
    if (!ativos)
        sql += L(", t_t.DATABAIXACLIENTE");
    sql += L(", t_t.CODIGOREVENDA from CLIENTE t_t");
    if (ativos)
        sql += L(" where t_t.CLIENTEATIVO = '1'");
    r.CommandText = sql + L(" order by t_t.CODIGOCLIENTE");
    if (ativos)
        r.Caption += L(" ativo");

    // Fields whose columns the statement no longer returns are left out. Of the six from Recurso,
    // five remain, or four in host 76, before CODIGOREVENDA is added.
    std::vector<TnCampoRecurso> campos;
    for (const TnCampoRecurso &c : r.Campos)
        if (!Eh(c.FieldName, "INSCRFEDERAL") && !(ativos && Eh(c.FieldName, "DATABAIXACLIENTE")))
            campos.push_back(c);
    r.Campos = std::move(campos);
    TnCampoRecurso &revenda = r.Campo(L("CODIGOREVENDA")).Tipagem(TnFieldType::Integer).Dicionario(L("CODIGOREVENDA"));
    revenda.Definicao.LinkKeyFields = L("CODIGOREVENDA");
    revenda.Definicao.LinkLookupKeyFields = L("CODIGOREVENDA");
    revenda.Definicao.DicListaProperty = {L("LinkKeyFields"), L("LinkLookupKeyFields")};
    revenda.Definicao.DadoEscala = 0;
    revenda.Definicao.DadoPrecisao = 9;
    return r;
}

void TKalvoDCCliente::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    const bool ativos = nHostModule() == kHostAtivos;
    FTipoFormLista = ativos ? 2 : 0;
    // Has to agree with Ajustar: in host 76 edition 3 returns no DATABAIXACLIENTE, so the name
    // must not be given out there.
    FCampoDataInativo = ativos ? QString() : L("DATABAIXACLIENTE");
}

void TKalvoDCCliente::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
}

void TKalvoDCCliente::nClientDataSetAfterOpen()
{
    TnDMClientDataSet::nClientDataSetAfterOpen();
    DecifrarLinhas();
}

void TKalvoDCCliente::nClientDataSetAfterRefresh()
{
    TnDMClientDataSet::nClientDataSetAfterRefresh();
    DecifrarLinhas();
}

// Names and e-mails of edition 3 come enciphered by the Kzr module (with the
// installation's key); an e-mail field is a ";" list, each address enciphered on
// its own. A value that does not decipher is shown as read.
void TKalvoDCCliente::DecifrarLinhas()
{
    if (PegarProduto() != kEdicaoKzr)
        return;
    TnClientDataSet *ds = nClientDataSet();
    QList<int> colunas;
    for (const char *c : {"RAZAOSOCIALCLIENTE", "NOMEFANTASIACLIENTE", "EMAILCLIENTE"})
        if (TnField *f = ds->FindField(L(c)))
            colunas << f->Index();
    const int email = ds->FieldIndex(L("EMAILCLIENTE"));
    // The rows are copied in full first, since the dataset is emptied before they are put back;
    // nothing in it changes until every value has been worked out.
    QList<QVariantList> linhas;
    for (int r = 0; r < ds->RecordCount(); ++r) {
        QVariantList linha;
        for (int c = 0; c < ds->FieldCount(); ++c) {
            QVariant v = ds->ValueAt(r, c);
            if (colunas.contains(c) && !v.isNull()) {
                const QString lido = v.toString();
                // Each value has its own try, so one failure does not stop the rest. For an e-mail
                // list v is set only after the last address, so with "A;B" and B failing, the
                // whole "A;B" stays as read.
                try {
                    if (c == email) {
                        // Empty parts are dropped and blanks trimmed: "x; y;" becomes two texts
                        // joined by a bare ";".
                        QStringList partes;
                        for (const QString &e : lido.split(u';', Qt::SkipEmptyParts))
                            partes << Decifrar(e.trimmed());
                        v = partes.join(u';');
                    } else {
                        v = Decifrar(lido);
                    }
                } catch (const EnException &) {
                    v = lido;
                }
            }
            linha << v;
        }
        linhas << linha;
    }
    // Taken before the rows go, as emptying and appending move the cursor.
    const int atual = ds->RecNo();
    ds->EmptyDataSet();
    for (const QVariantList &l : linhas)
        ds->AppendRow(l);
    // Record numbers count from 1 here, so 0 falls back to the first row.
    if (atual > 0 && atual <= ds->RecordCount())
        ds->SetRecNo(atual);
    else
        ds->First();
}

KALVO_REGISTER_CLASS(TKalvoDCCliente);

TKalvoDCClienteKzr::TKalvoDCClienteKzr() = default;
TKalvoDCClienteKzr::~TKalvoDCClienteKzr() = default;

// Static, not virtual: this class's own RecursoDM calls this version and passes it through
// Ajustar, so the edition rules still apply. The inherited menu entries are cleared so that only
// the one for 0 remains.
TnRecursoDM TKalvoDCClienteKzr::Recurso()
{
    TnRecursoDM r = TKalvoDCCliente::Recurso();
    r.DefAdic.Menus.clear();
    r.Menu({0}, L("01 Cadastros\\00 Consultas"), L("Clientes"), 13);
    return r;
}

void TKalvoDCClienteKzr::GerarPrincAction(TnActionList &list, int host)
{
    Garvet::GerarActions(list, host, QStringLiteral("TKalvoDCClienteKzr"), Recurso().DefAdic, PegarVerificaSelecao(),
                         {0});
}

void TKalvoDCClienteKzr::DataModuleCreate()
{
    FConexaoKzr = nSQLConnectionNew(L("kzr"));
    // Only the raw pointer is handed over; FConexaoKzr keeps ownership, so it must hold the
    // connection for as long as the module reads.
    SetConexao(FConexaoKzr.get());
    TKalvoDCCliente::DataModuleCreate();
}

KALVO_REGISTER_CLASS(TKalvoDCClienteKzr);
