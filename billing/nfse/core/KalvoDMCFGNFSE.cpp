// NFS-e system configurations and the lot-protocol browse.
#include "billing/nfse/core/KalvoDMCFGNFSE.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/Schema.h"
#include "framework/modules/Selecao.h"
#include "framework/nfse/Certificados.h"
#include "framework/nfse/SistemaNFSe.h"

#include <QFile>

namespace
{

// One row per lot a municipal service accepted; the key keeps two users from recording one lot twice.
TnTableDeclarer gLoteRpsProtocolo([] {
    // The columns flagged true are the ones the browse below marks as Requerido. STATUS has room
    // for one character, which fits the codes "1" to "4" offered there.
    return TnTableDef(L("LOTERPSPROTOCOLO"))
        .SmallInt(L("CODIGOESCRIT"), true)
        .Integer(L("NUMEROLOTERPS"), true)
        .String(L("PROTOCOLORECEB"), 20, true)
        .DateTime(L("DATAEMISSAO"), true)
        .Char(L("STATUS"), 1, true)
        .String(L("SERIERPSORIGINAL"), 4)
        .Integer(L("NUMERONSINICIO"))
        .Integer(L("NUMERONSFIM"))
        .Key({L("CODIGOESCRIT"), L("NUMEROLOTERPS")});
});

// The office of the active selection (0: none).
int EscritSelecao()
{
    // A missing parameter and a null one both give 0, which the callers read as no office chosen.
    const TnParam *p = nSelecaoAtual().GetParams().FindParam(L("CodigoEscrit"));
    return p && !p->IsNull() ? p->AsInteger() : 0;
}

// Whether the office of the active selection is on one of these systems.
bool Sistema(std::initializer_list<int> sistemas)
{
    // Without an office the answer is false for whatever list is given, and the office's system is
    // not looked up. The fields that depend on this test then stay disabled.
    const int escrit = EscritSelecao();
    if (escrit <= 0)
        return false;
    const int s = PegarSistemaNFSeEscritorio(escrit);
    for (int x : sistemas)
        if (x == s)
            return true;
    return false;
}

// These systems open the two certificate fields. The list is separate from the one in
// SistemaUsaSenhaWS: VHSys and TecnoSpeed are in both, SIGISS only in this one, so a new system
// has to be considered for each.
bool SistemaUsaCertificado()
{
    return Sistema({nSistemaNFSe::SIGISS, nSistemaNFSe::VHSys, nSistemaNFSe::TecnoSpeed});
}

} // namespace

TnRecursoDM TKalvoDMCFGNFSE::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("CFGNFSE");
    r.Caption = L("Configuração de Sistema NFSe");
    r.CadCons = L("KalvoDCCFGNFSE");
    r.Menu({7}, L("01 Cadastros\\30 NFSe"), L("Configuração de Sistema NFSe"), 5);
    r.CommandText = L("select CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, SENHA, CONFIGURACOES, CERTCONTEUDO, CERTSENHA, "
                      "FOTOGRANDE from CFGNFSE order by CODIGOCFGNFSE");
    // The range of 1 to 9999 and the length of 4 go together: a wider range needs a longer field.
    r.Campo(L("CODIGOCFGNFSE"))
        .Dicionario(L("CODIGOCFGNFSE"))
        .Label(L("Código"))
        .Requerido()
        .AutoIncrementar()
        .Faixa(1, 9999)
        .Definicao.MaxLength = 4;
    r.Campo(L("DESCRICAO")).Label(L("Descrição")).Requerido();
    r.Campo(L("TIPOAMBIENTE"))
        .Label(L("Tipo Ambiente"))
        .Requerido()
        .Padrao(L("'1'"))
        .Combo({L("Produção=1"), L("Homologação (Testes)=2")});
    {
        TnCampoRecurso &c = r.Campo(L("SENHA")).Label(L("Senha Web Service")).Criptografar();
        c.Definicao.PasswordChar = u'#';
        // The field starts disabled; ConfigurarCampo enables it when the office's system is one
        // that uses a web service password.
        c.Definicao.Enabled = false;
    }
    r.Campo(L("CONFIGURACOES")).Label(L("Configurações")).Controle(ntcMemo).Definicao.Hint =
        L("Uma chave por linha, no formato Chave=Valor");
    {
        // This field holds the path of the file, not its content. nClientDataSetBeforePost reads
        // the file and puts its bytes in FOTOGRANDE, which is why that column is selected but
        // hidden. ConfigurarCamposCertificado enables this field and CERTSENHA together.
        TnCampoRecurso &c = r.Campo(L("CERTCONTEUDO"))
                                .Dicionario(L("NOMEARQUIVOBLOB"))
                                .Label(L("Certificado Digital"))
                                .Separador(L("Integração API"));
        c.Definicao.Hint = L("Caminho do arquivo do certificado digital A1 (.pfx): é lido ao gravar");
        c.Definicao.Enabled = false;
    }
    {
        TnCampoRecurso &c = r.Campo(L("CERTSENHA")).Label(L("Senha Certificado")).Criptografar();
        c.Definicao.PasswordChar = u'#';
        c.Definicao.Enabled = false;
    }
    r.Campo(L("FOTOGRANDE")).Oculto();
    return r;
}
KALVO_REGISTER_CLASS(TKalvoDMCFGNFSE);

int TKalvoDMCFGNFSE::CodigoEscritSelecao()
{
    return EscritSelecao();
}

bool TKalvoDMCFGNFSE::SistemaUsaSenhaWS()
{
    using namespace nSistemaNFSe;
    return Sistema({SP0032, ADM, IssWeb, SimplISS, MGM, Softplan, VHSys, TecnoSpeed});
}

QString TKalvoDMCFGNFSE::PegarEstruturaDefaultConfiguracoes()
{
    // The office comes from the global value here, not from the active selection that the other
    // methods use. Text that is not a number, zero and negative numbers all give an empty
    // template.
    const QVariant v = nDMDBXDataModel().Values.Value(L("pCodigoEscrit"));
    bool ok = false;
    const int escrit = v.toString().trimmed().toInt(&ok);
    if (!ok || escrit <= 0)
        return QString();
    // The office configuration on screen publishes the system chosen there, saved or not yet.
    const QString escolhido = nDMDBXDataModel().Values.Value(L("pSistemaNFSe")).toString().trimmed();
    // A system chosen on screen takes precedence over the stored one, so the template fits a
    // choice that has not been saved yet.
    const int sistema = escolhido.isEmpty() ? PegarSistemaNFSeEscritorio(escrit) : escolhido.toInt();
    switch (sistema) {
    case nSistemaNFSe::Betha:
        // The lines are separated by CRLF, one Chave=Valor pair in each, the form the hint of
        // CONFIGURACOES asks for.
        return L("EnvioLote=<urlEnvioLote>\r\nConsultaSituacao=<urlConsultaSituacao>\r\n"
                 "ConsultaLoteRPS=<urlConsultaLoteRPS>\r\nCancelarNfseEnvio=<urlCancelarNfseEnvio>");
    case nSistemaNFSe::NotaControl:
    case nSistemaNFSe::GinfesGissOnline:
        return L("URLAmbiente=<urlAmbiente>");
    case nSistemaNFSe::DSF:
        // The provider's namespaces stand on its host: the lot and the consultation need both lines.
        return L("URLAmbiente=<urlAmbiente>\r\nHostNamespaces=<hostNamespaces>");
    // An empty result tells PreencherConfiguracoesPadrao to leave the field alone, so a system
    // without a template needs no case.
    default:
        return QString();
    }
}

void TKalvoDMCFGNFSE::AntesConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::AntesConfigurar(form);
    // The office decides which fields are open, so it is asked for before the form is configured.
    // If none is chosen, Sistema answers false and the password and certificate fields stay
    // disabled.
    if (CodigoEscritSelecao() == 0)
        nDMSelecao().ShowSelecionar(L("CodigoEscrit"));
}

// The certificate fields depend on the office's system and not on the row, so they are set once
// here, after the base class has configured the form.
void TKalvoDMCFGNFSE::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    ConfigurarCamposCertificado();
}

void TKalvoDMCFGNFSE::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // A null sender is handled like SENHA itself. For the other fields nothing is done, which
    // avoids looking up the office's system for each of them.
    if (!sender || sender->FieldName().compare(L("SENHA"), Qt::CaseInsensitive) == 0)
        EdEnabledField(L("SENHA"), SistemaUsaSenhaWS());
}

void TKalvoDMCFGNFSE::ConfigurarCamposCertificado()
{
    const bool usa = SistemaUsaCertificado();
    for (const QString &c : {L("CERTCONTEUDO"), L("CERTSENHA")}) {
        // Enabled and required change together: a required field that is disabled could not be
        // filled in, and the row could not be saved.
        EdEnabledField(c, usa);
        EdRequiredField(c, usa);
    }
}

// The template is filled in both here and after an insert. Running twice does no harm, since the
// second call finds the text of the first and keeps it.
void TKalvoDMCFGNFSE::ConfigurarAutoValor(TnField *sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    PreencherConfiguracoesPadrao();
}

void TKalvoDMCFGNFSE::nClientDataSetAfterInsert()
{
    TnDMClientDataSet::nClientDataSetAfterInsert();
    PreencherConfiguracoesPadrao();
}

void TKalvoDMCFGNFSE::PreencherConfiguracoesPadrao()
{
    TnField *cfg = Campo(L("CONFIGURACOES"));
    // Spaces alone count as blank. A row that already has text skips the template lookup
    // altogether.
    if (cfg && (cfg->IsNull() || cfg->AsString().trimmed().isEmpty())) {
        const QString padrao = PegarEstruturaDefaultConfiguracoes();
        if (!padrao.isEmpty())
            cfg->SetAsString(padrao);
    }
}

// Acts only when the certificate path has changed: loads and checks the new file, stores its bytes
// in the row, imports it and clears the integrator's identifier. The base class runs last, so it
// sees FOTOGRANDE already filled. An exception while the file is read or checked stops the post.
void TKalvoDMCFGNFSE::nClientDataSetBeforePost()
{
    TnField *cert = Campo(L("CERTCONTEUDO"));
    const QString novo = cert->IsNull() ? QString() : cert->AsString().trimmed();
    const QVariant antigo = cert->OldValue();
    const QString velho = nValor::IsNull(antigo) ? QString() : nValor::AsString(antigo).trimmed();
    // Null and blank both become empty text, so a row that never had a certificate compares equal
    // and skips the block. An unchanged path leaves FOTOGRANDE as it is and does not open the
    // file.
    if (novo != velho) {
        // A new certificate file: its content goes into the row, checked against its password first.
        if (!novo.isEmpty()) {
            QFile f(novo);
            if (!f.open(QIODevice::ReadOnly))
                throw EnField(L("CERTCONTEUDO"),
                              L("Não foi possível ler o arquivo do certificado %1: %2").arg(novo, f.errorString()));
            const QByteArray pfx = f.readAll();
            const TnField *senha = Campo(L("CERTSENHA"));
            const QString senhaCert = senha->IsNull() ? QString() : senha->AsString();
            // This must stay ahead of the next two steps: if the password does not open the file
            // or the validity check throws, neither the row nor the installation's store has been
            // touched.
            TnCertificadoA1::DePkcs12(pfx, senhaCert).VerificarValidade();
            Campo(L("FOTOGRANDE"))->SetValue(pfx);
            // The installation's store offers it too, for signing and for the TLS connection.
            nCertificados::ImportarBytes(pfx, senhaCert);
        } else {
            // Emptying the path also empties the stored bytes, so the row does not keep a
            // certificate that the form no longer shows.
            Campo(L("FOTOGRANDE"))->SetValue(QVariant());
        }
        // The integrator must register the new certificate on its next call: forget the identifier it gave.
        const int escrit = CodigoEscritSelecao();
        // The identifier is cleared in a transaction of its own, before the row is posted. A
        // failure here is undone and shown as a warning only: control then reaches the base call
        // below and the configuration is still saved, leaving the user to clear the identifier by
        // hand.
        TnDMConexao &con = Conexao();
        try {
            con.StartTransaction();
            Nutildb::ExecutarSQLDireto(
                L("update ESCRITORIOAPITERCEIROS set IDCERTIFICADO = null where CODIGOESCRIT = ?"), {escrit}, &con);
            con.Commit();
        } catch (const EnException &e) {
            con.RollBack();
            Ndialogs::nMessageDlg(L("O identificador do certificado no serviço integrador não pôde ser apagado: %1\n"
                                    "Apague-o em Ids de Escritório - API de Terceiros para que o novo certificado seja "
                                    "registrado.")
                                      .arg(e.Message()),
                                  mtWarning);
        }
    }
    TnDMClientDataSet::nClientDataSetBeforePost();
}

TnRecursoDM TKalvoDCLoteRPSProtocolo::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("LOTERPSPROTOCOLO");
    r.TipoForm = ntfConGrid;
    r.Caption = L("Protocolo de Recebimento de Lote RPS");
    r.nLogChanges = false;
    r.Menu({7}, L("00 Movimentos\\00 Faturamento"), L("Protocolo de Recebimento de Lote RPS"));
    // This changes the menu entry added last, so it must directly follow the Menu call above.
    r.DefAdic.Menus.last().criarMenu = false;
    r.CommandText = L("select * from LOTERPSPROTOCOLO order by CODIGOESCRIT, NUMEROLOTERPS");
    {
        // The grid shows the office's NOME for the stored code, and the link opens the company
        // registration.
        TnCampoRecurso &c = r.Campo(L("CODIGOESCRIT"))
                                .Dicionario(L("CODIGOESCRIT"))
                                .Requerido()
                                .Lookup(L("nMobDCEscritorio"), L("CODIGOESCRIT"), L("NOME"));
        c.Definicao.LinkLookupCadastro = L("nMobDMEmpresa");
    }
    r.Campo(L("NUMEROLOTERPS")).Label(L("Nº Lote RPS")).Requerido();
    r.Campo(L("PROTOCOLORECEB")).Label(L("Protocolo Recebimento")).Requerido();
    r.Campo(L("DATAEMISSAO")).Label(L("Data Emissão")).Requerido().Formato(L("dd/MM/yyyy hh:mm"));
    // Each entry is the label and the stored code: a row with STATUS "4" is shown as "Processado
    // com Sucesso".
    r.Campo(L("STATUS"))
        .Label(L("Status do Lote"))
        .Requerido()
        .Combo({L("Não Recebido=1"), L("Não Processado=2"), L("Processado com Erro=3"), L("Processado com Sucesso=4")});
    r.Campo(L("SERIERPSORIGINAL")).Label(L("Série Original"));
    r.Campo(L("NUMERONSINICIO")).Label(L("Nº RPS Inicial"));
    r.Campo(L("NUMERONSFIM")).Label(L("Nº RPS Final"));
    return r;
}
KALVO_REGISTER_CLASS(TKalvoDCLoteRPSProtocolo);
