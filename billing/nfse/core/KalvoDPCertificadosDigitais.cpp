// The certificates window and the store listing.
#include "billing/nfse/core/KalvoDPCertificadosDigitais.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/nfse/Certificados.h"

#include <QTimeZone>

namespace
{
// These names create the columns and also find them again in ValueAt, so each is written once
// here. IMPRESSAO carries the certificate's Id, which the row actions work with.
const char *const kTitular = "TITULAR";
const char *const kCnpj = "CNPJTITULAR";
const char *const kValidoDe = "VALIDODE";
const char *const kValidoAte = "VALIDOATE";
const char *const kSituacao = "SITUACAO";
const char *const kEscritorios = "ESCRITORIOS";
const char *const kImpressao = "IMPRESSAO";
const char *const kCategoria = "01 Cadastros\\30 NFSe";

QString Data(const QDateTime &d)
{
    // The date is shown in local time, so the day can differ from the UTC one: 10/01 at 01:00 UTC
    // reads 09/01 at UTC-3. An invalid date gives empty text.
    return d.isValid() ? d.toLocalTime().toString(L("dd/MM/yyyy")) : QString();
}

// Offices 3 and 12 give "3, 12"; an empty list gives empty text.
QString Codigos(const QList<int> &l)
{
    QStringList t;
    for (int c : l)
        t << QString::number(c);
    return t.join(L(", "));
}
} // namespace

namespace KalvoCertificadosDigitais
{
QString FormatarCnpj(const QString &cnpj)
{
    // Only a text of 14 characters is punctuated: "11222333444455" becomes "11.222.333/4444-55".
    // Anything else, including empty text, comes back unchanged.
    if (cnpj.size() != 14)
        return cnpj;
    return L("%1.%2.%3/%4-%5").arg(cnpj.mid(0, 2), cnpj.mid(2, 3), cnpj.mid(5, 3), cnpj.mid(8, 4), cnpj.mid(12, 2));
}

// Builds the line shown after an installation and in the listing. The CNPJ and the offices appear
// only when there are any; holder, validity and fingerprint are always written.
QString Linha(const TnCertificadoInfo &i, const QList<int> &escritorios)
{
    QString t = i.Titular;
    if (!i.Cnpj.isEmpty())
        t += L(" - CNPJ ") + FormatarCnpj(i.Cnpj);
    t += L(" - válido de %1 a %2 (%3)").arg(Data(i.ValidoDe), Data(i.ValidoAte), i.Situacao());
    if (!escritorios.isEmpty())
        t += L(" - escritório %1").arg(Codigos(escritorios));
    return t + L(" - impressão digital ") + i.Id;
}
} // namespace KalvoCertificadosDigitais

// ---------------------------------------------------------------- the certificates window

void TKalvoDPCertificadosDigitais::GerarPrincAction(TnActionList &list, int host)
{
    if (nRamoAtende({7}, host))
        nNovaActionClasse(list, L("TKalvoDPCertificadosDigitais"), L(kCategoria), L("Certificados Digitais"), 6);
}

// Builds the window in a fixed order: parameters, columns, data set, grid and buttons, then the
// first load. The columns must exist before CreateDataSet, and the data set before the grid that
// shows it and before Recarregar.
void TKalvoDPCertificadosDigitais::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Certificados Digitais"));
    // The office serves two actions: Executar may assign the new certificate to it, and
    // UsarNoEscritorio assigns the one of the current row.
    p.Add({.Alias = L("pCodigoEscrit"),
           .Caption = L("Escritório"),
           .Position = 0,
           .Requerid = true,
           .Dicionario = L("CodigoEscrit"),
           .Hint = L("O escritório que assina e envia as NFS-e com o certificado")});
    p.Add({.Alias = L("pArquivo"),
           .Caption = L("Arquivo do Certificado (.pfx)"),
           .Position = 5,
           .Requerid = true,
           .Dicionario = L("DicArquivoAbrir"),
           .Hint = L("O arquivo do certificado digital A1 (PKCS#12, .pfx ou .p12) com a chave privada"),
           .Propriedades = L("Filter=*.pfx *.p12;DefaultExt=pfx"),
           .CaptionSeparador = L("Instalar certificado")});
    // Not marked as required, because outside the window it has to stay empty: Executar then takes
    // the password from the environment.
    p.Add({.Alias = L("pSenha"),
           .Caption = L("Senha do Certificado"),
           .Position = 10,
           .Dicionario = L("DicSenha"),
           .Hint = L("A senha do arquivo do certificado (fora da janela: na variável de ambiente "
                     "KALVO_CERTIFICADO_SENHA)")});
    // On by default, so installing a certificate also makes it the office's one unless the user
    // says no.
    p.Add({.Alias = L("pUsarNoEscritorio"),
           .Caption = L("Usar como Certificado do Escritório"),
           .Position = 15,
           .Value = L("1"),
           .Dicionario = L("DICSIMNAO"),
           .Hint = L("As NFS-e do escritório são assinadas e enviadas com este certificado, sem perguntar")});

    TnClientDataSet &ds = nClientDataSet();
    const auto texto = [&ds](const char *nome, int tamanho, const char *rotulo) {
        ds.AddField<TnStringField>(L(nome), tamanho)->SetDisplayLabel(L(rotulo));
    };
    // The order of these calls is the order of the values in Recarregar's AppendRow; a new column
    // must be added at the same position in both. The size of 18 is the length of a punctuated
    // CNPJ.
    texto(kTitular, 200, "Titular");
    texto(kCnpj, 18, "CNPJ");
    texto(kValidoDe, 10, "Válido de");
    texto(kValidoAte, 10, "Válido até");
    texto(kSituacao, 40, "Situação");
    texto(kEscritorios, 100, "Escritórios");
    texto(kImpressao, 40, "Impressão Digital");
    ds.CreateDataSet();
    // The rows only mirror the certificate store, so the cells are not for typing; changes go
    // through the actions and a reload.
    for (int c = 0; c < ds.FieldCount(); ++c)
        ds.Fields(c)->SetReadOnly(true);
    // The grid hands its own row number to the actions, while the buttons have none and use
    // FLinhaAtual. OnLinhaAtual keeps that field in step with the row the user is on.
    AdicionarGrade({.Nome = L("grdCertificados"),
                    .Caption = L("Certificados instalados"),
                    .DataSet = &ds,
                    .Excluir = true,
                    .OnExcluir = [this](int linha) { Remover(linha); },
                    .OnEscolher = [this](int linha) { UsarNoEscritorio(linha); },
                    .OnLinhaAtual = [this](int linha) { FLinhaAtual = linha; },
                    .Rodape =
                        [this] {
                            const int n = nClientDataSet().RecordCount();
                            return n == 1 ? L("1 certificado instalado") : L("%1 certificados instalados").arg(n);
                        }});
    AdicionarBotao({.Nome = L("btnUsarNoEscritorio"),
                    .Caption = L("&Usar no Escritório"),
                    .Hint = L("O certificado da linha atual passa a ser o do escritório (Enter na grade)"),
                    .Atalho = L("Ctrl+U"),
                    .OnClick = [this] { UsarNoEscritorio(FLinhaAtual); }});
    AdicionarBotao({.Nome = L("btnRemover"),
                    .Caption = L("&Remover"),
                    .Hint = L("Remove da instalação o certificado da linha atual (Del na grade)"),
                    .Atalho = L("Ctrl+Del"),
                    .OnClick = [this] {
                        IdDaLinha(FLinhaAtual); // a row must be chosen
                        const TnClientDataSet &lista = nClientDataSet();
                        if (Confirmar(L("Remover o certificado digital de %1 desta instalação?")
                                          .arg(lista.ValueAt(FLinhaAtual, lista.FieldIndex(L(kTitular))).toString())))
                            Remover(FLinhaAtual);
                    }});
    Recarregar();
}

void TKalvoDPCertificadosDigitais::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    // The office of the selection is proposed.
    if (Param(L("pCodigoEscrit")).IsEmpty()) {
        // The global value is text, so it is proposed only when it reads as a number above zero.
        // An office already filled in is kept.
        const QString escrit = nDMDBXDataModel().Values.Text(L("gCodigoEscrit")).trimmed();
        if (escrit.toInt() > 0)
            Param(L("pCodigoEscrit")).SetAsString(escrit);
    }
    Recarregar();
}

// Rebuilds the list from the store. The actions that change the store call it at the end, so the
// grid and the offices column show the new state.
void TKalvoDPCertificadosDigitais::Recarregar()
{
    TnClientDataSet &ds = nClientDataSet();
    // A pending edit is dropped first, so that the rows are emptied with the data set back in
    // browse state.
    if (ds.State() != dsBrowse)
        ds.Cancel();
    ds.EmptyDataSet();
    for (const TnCertificadoInfo &i : nCertificados::Listar())
        ds.AppendRow({i.Titular, KalvoCertificadosDigitais::FormatarCnpj(i.Cnpj), Data(i.ValidoDe), Data(i.ValidoAte),
                      i.Situacao(), Codigos(nCertificados::EscritoriosDoCertificado(i.Id)), i.Id});
    ds.First();
    // With no rows the current row is -1, which makes IdDaLinha refuse the button actions instead
    // of reading a missing row.
    FLinhaAtual = ds.IsEmpty() ? -1 : 0;
    NotificarGrades();
}

// Turns a grid row into the certificate's Id and is also the check that a row is chosen. Remover
// and UsarNoEscritorio call it first, so an invalid row throws before anything is changed.
QString TKalvoDPCertificadosDigitais::IdDaLinha(int linha) const
{
    const TnClientDataSet &ds = nClientDataSet();
    if (linha < 0 || linha >= ds.RecordCount())
        throw EnException(L("Escolha um certificado da lista."));
    return ds.ValueAt(linha, ds.FieldIndex(L(kImpressao))).toString();
}

// Installs the file and, if wanted, assigns it to the office. The password comes from the window
// when there is one, and only from the environment variable otherwise.
void TKalvoDPCertificadosDigitais::Executar()
{
    TnDMPowerParamGrid::Executar();
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    QString senha = Param(L("pSenha")).GetAsString();
    if (!ExecucaoInterativa()) {
        // A password given as an argument would stay in the shell's history and the process list.
        if (!senha.isEmpty())
            throw EnField(L("pSenha"), L("A senha do certificado não é aceita como parâmetro: informe-a na variável "
                                         "de ambiente %1.")
                                           .arg(L(kVariavelSenha)));
        // An unset variable gives empty text and the import is still tried, since a file may have
        // no password.
        senha = qEnvironmentVariable(kVariavelSenha);
    }
    QString id;
    try {
        id = nCertificados::Importar(Param(L("pArquivo")).GetAsString().trimmed(), senha);
    } catch (const EnException &e) {
        // The hint about the variable is added only when no password was found there. In other
        // cases the plain throw passes on the same exception with its own type, which a newly
        // built one would lose.
        if (!ExecucaoInterativa() && senha.isEmpty())
            throw EnException(e.Message() + L(" (a senha é lida da variável de ambiente %1)").arg(L(kVariavelSenha)));
        throw;
    }
    if (Param(L("pUsarNoEscritorio")).GetAsBoolean())
        nCertificados::DefinirCertificadoEscritorio(escrit, id);
    // Reached only when the import and the assignment worked. After a failure the typed password
    // stays, so the user can correct the file and try again.
    Param(L("pSenha")).Clear();
    TnCertificadoInfo info;
    // The import returns just the Id, so the details are looked up in the store. The offices for
    // the message are read after the assignment and therefore include the new one.
    for (const TnCertificadoInfo &i : nCertificados::Listar())
        if (i.Id == id)
            info = i;
    MsgTree(tmSucesso, L("Certificado digital instalado: %1")
                           .arg(KalvoCertificadosDigitais::Linha(info, nCertificados::EscritoriosDoCertificado(id))));
    Recarregar();
}

void TKalvoDPCertificadosDigitais::Remover(int linha)
{
    const QString id = IdDaLinha(linha);
    // The holder's name is read now because the message needs it after the certificate has left
    // the store.
    const QString titular = nClientDataSet().ValueAt(linha, nClientDataSet().FieldIndex(L(kTitular))).toString();
    // The offices are released before the certificate is removed, so that none keeps pointing to
    // an Id that is gone. An empty Id is what clears an office's certificate.
    for (int escrit : nCertificados::EscritoriosDoCertificado(id))
        nCertificados::DefinirCertificadoEscritorio(escrit, QString());
    nCertificados::Remover(id);
    MsgTree(tmSucesso, L("Certificado digital removido: %1").arg(titular));
    Recarregar();
}

void TKalvoDPCertificadosDigitais::UsarNoEscritorio(int linha)
{
    const QString id = IdDaLinha(linha);
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    // The office is checked here because the button and the Enter key reach this method without
    // going through Executar.
    if (escrit <= 0)
        throw EnField(L("pCodigoEscrit"), L("Informe o escritório que usará o certificado."));
    nCertificados::DefinirCertificadoEscritorio(escrit, id);
    // The holder's name is put in by the last arg call, so a "%1" within it would not be replaced.
    MsgTree(tmSucesso, L("O escritório %1 assina e envia as NFS-e com o certificado de %2.")
                           .arg(escrit)
                           .arg(nClientDataSet().ValueAt(linha, nClientDataSet().FieldIndex(L(kTitular))).toString()));
    Recarregar();
}

KALVO_REGISTER_CLASS(TKalvoDPCertificadosDigitais);

// ---------------------------------------------------------------- the listing

void TKalvoDPListarCertificados::GerarPrincAction(TnActionList &list, int host)
{
    if (nRamoAtende({7}, host))
        nNovaActionClasse(list, L("TKalvoDPListarCertificados"), L(kCategoria), L("Listar Certificados Digitais"), 7);
}

void TKalvoDPListarCertificados::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    // Reading the store writes nothing.
    SetTransacaoExecucao(false);
    npqPowerParam().SetCaption(L("Listar Certificados Digitais"));
}

// With an empty store it gives a warning that names the menu for installing one, and stops.
// Otherwise it writes a heading with the count and one line for each certificate.
void TKalvoDPListarCertificados::Executar()
{
    TnDMPowerParam::Executar();
    const QList<TnCertificadoInfo> l = nCertificados::Listar();
    if (l.isEmpty()) {
        MsgTree(tmAviso, L("Nenhum certificado digital instalado. Instale o do escritório em %1.")
                             .arg(nCertificados::CaminhoMenuCertificados()));
        return;
    }
    // The node returned for the heading is passed on as parent, which places the certificate lines
    // under it.
    TnMsgTreeNode *no = MsgTree(tmInformacao, l.size() == 1 ? L("1 certificado digital instalado")
                                                            : L("%1 certificados digitais instalados").arg(l.size()));
    for (const TnCertificadoInfo &i : l)
        MsgTree(tmInformacao, KalvoCertificadosDigitais::Linha(i, nCertificados::EscritoriosDoCertificado(i.Id)), no);
}

KALVO_REGISTER_CLASS(TKalvoDPListarCertificados);
