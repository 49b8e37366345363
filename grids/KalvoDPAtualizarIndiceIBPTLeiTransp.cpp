// The IBPT table import: the file list, the reading of each file into queued statements, the duplicate listing and
// the writing of the queue in one transaction.
#include "grids/KalvoDPAtualizarIndiceIBPTLeiTransp.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Settings.h"
#include "framework/data/Connection.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLStatement.h"
#include "framework/files/CsvReader.h"
#include "framework/modules/Action.h"
#include "grids/KalvoLeituraIBPT.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace
{

const QString kProcessamento = QStringLiteral("pProcessamento");
const QString kTipoLocal = QStringLiteral("pTipoLocal");
const QString kCaminhoArquivo = QStringLiteral("pCaminhoArquivo");
const QString kDiretorio = QStringLiteral("pDiretorio");

// Fields of a table row.
enum {
    fCodigo = 0,
    fTipo = 2,
    fDescricao = 3,
    fFederal = 4,
    fExportImport = 5,
    fEstadual = 6,
    fMunicipal = 7,
    fVigenciaInicio = 8,
    fVigenciaFim = 9,
    fChave = 10,
    fFonte = 11,
    kCamposMinimos = 12,
};

// Column sizes of the tax-transparency tables.
constexpr int kTamDescricao = 500;
constexpr int kTamChave = 10;
constexpr int kTamFonte = 20;

const QString kInserirServico =
    QStringLiteral("insert into LEITRANSPSERVICO (CODIGOSERVICOIBPT, DESCRSERVICOIBPT, TIPOSERVICOIBPT) "
                   "select cast(? as integer), cast(? as varchar(500)), cast(? as smallint) "
                   "where not exists (select 1 from LEITRANSPSERVICO where CODIGOSERVICOIBPT = ?)");
// The sequence is taken by the statement itself, inside the writing transaction; the table's key
// (code, state, sequence) turns a number taken by someone else at the same time into a clash.
const QString kInserirAliquota = QStringLiteral(
    "insert into LEITRANSPSERVICOALIQUOTA (CODIGOSERVICOIBPT, SIGLAESTADO, SEQALIQUOTA, DATAINICIALALIQUOTA, "
    "DATAFINALALIQUOTA, PERCENTFEDERALALIQUOTA, PERCENTEXPORTIMPORTALIQUOTA, PERCENTESTADUALALIQUOTA, "
    "PERCENTMUNICIPALALIQUOTA, CHAVEALIQUOTA, FONTEALIQUOTA) values (?, ?, "
    "(select coalesce(max(SEQALIQUOTA), 0) + 1 from LEITRANSPSERVICOALIQUOTA where CODIGOSERVICOIBPT = ? and "
    "SIGLAESTADO = ?), ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kAtualizarAliquota =
    QStringLiteral("update LEITRANSPSERVICOALIQUOTA set PERCENTFEDERALALIQUOTA = ?, PERCENTEXPORTIMPORTALIQUOTA = ?, "
                   "PERCENTESTADUALALIQUOTA = ?, PERCENTMUNICIPALALIQUOTA = ?, CHAVEALIQUOTA = ?, FONTEALIQUOTA = ? "
                   "where CODIGOSERVICOIBPT = ? and SIGLAESTADO = ? and SEQALIQUOTA = ?");

// Clashes with another import writing the same codes and states at the same time: tries of the writing.
constexpr int kTentativas = 5;

QString Normalizar(const QString &descricao)
{
    return descricao.trimmed().toLower();
}

// A problem of one line of a file: the run stops and names both.
[[noreturn]] void Recusar(const QString &arquivo, int linha, const QString &texto)
{
    throw EnException(L("Arquivo \"%1\", linha %2: %3").arg(QFileInfo(arquivo).fileName()).arg(linha).arg(texto));
}

QVariant Dec(const Decimal &d)
{
    return QVariant::fromValue(d);
}

} // namespace

KALVO_REGISTER_CLASS(TKalvoDPAtualizarIndiceIBPTLeiTransp);

void TKalvoDPAtualizarIndiceIBPTLeiTransp::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPAtualizarIndiceIBPTLeiTransp"), L("02 Cadastros\\35 Serviços"),
                                    L("Atualizar Índices (%) IBPT-Lei Transparência"), 45);
    a->SetSeparador(true);
    a->SetVerificaSelecao(PegarVerificaSelecao());
}

QString TKalvoDPAtualizarIndiceIBPTLeiTransp::GetFormClass() const
{
    return L("TKalvoFPAtualizarIndiceIBPTLeiTransp");
}

QString TKalvoDPAtualizarIndiceIBPTLeiTransp::UrlInstrucoes()
{
    return TnSettings::Instance()
        .Value(L("ibpt/urlInstrucoes"), L("https://www.ibpt.org.br/Site/PassoPasso"))
        .toString();
}

void TKalvoDPAtualizarIndiceIBPTLeiTransp::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    // The run opens its own transaction, around the writing only.
    SetTransacaoExecucao(false);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Atualizar Índices (%) IBPT-Lei Transparência"));
    p.Add({.Alias = kProcessamento,
           .Caption = L("Processamento"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Importar Somente não Importados=0;Importar e Atualizar Existentes=1"),
           .Position = 5,
           .Requerid = true,
           .Value = L("0"),
           .CaptionSeparador = L("Tipo Processamento")});
    p.Add({.Alias = kTipoLocal,
           .Caption = L("Tipo do Local"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Um Único Arquivo=0;Vários Arquivos=1"),
           .Position = 10,
           .Requerid = true,
           .Value = L("0")});
    p.Add({.Alias = kCaminhoArquivo,
           .Caption = L("Caminho do Arquivo"),
           .Position = 15,
           .Requerid = true,
           .Dicionario = L("DicArquivoAbrir"),
           .Propriedades = L("Filter=*.csv;DefaultExt=csv")});
    p.Add({.Alias = kDiretorio, .Caption = L("Caminho do Diretório"), .Position = 20, .Dicionario = L("DicDiretorio")});
    p.OnParamChange = [this](TnpqPowerParam &, TnpqParamItem &item) { npqPowerParamParamChange(item); };
    npqPowerParamParamChange(Param(kTipoLocal));
}

void TKalvoDPAtualizarIndiceIBPTLeiTransp::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    SetOrientacao({.Titulo = L("Orientações"),
                   .Texto = L("Não Possui os arquivos? Clique no link ao lado e siga as intruções, é prático, é "
                              "rápido!"),
                   .Link = UrlInstrucoes()});
}

void TKalvoDPAtualizarIndiceIBPTLeiTransp::npqPowerParamParamChange(TnpqParamItem &item)
{
    if (item.Alias() != kTipoLocal)
        return;
    const bool varios = item.GetAsIntegerDef(0) == 1;
    EdEnabledField(kCaminhoArquivo, !varios);
    EdRequiredField(kCaminhoArquivo, !varios);
    EdEnabledField(kDiretorio, varios);
    EdRequiredField(kDiretorio, varios);
}

void TKalvoDPAtualizarIndiceIBPTLeiTransp::ValidarDado()
{
    npqPowerParamParamChange(Param(kTipoLocal));
    TnDMPowerParam::ValidarDado();
}

void TKalvoDPAtualizarIndiceIBPTLeiTransp::Executar()
{
    TnDMPowerParam::Executar();
    FCountReg = 0;
    struct Liberar {
        TKalvoDPAtualizarIndiceIBPTLeiTransp *p;
        ~Liberar()
        {
            p->FListaArquivo.clear();
            p->FBlockCommand.reset();
            p->FServicos.clear();
            p->FServicoDuplicado.clear();
            p->FAliquotaUF.clear();
        }
    } liberar{this};

    LerParametros();
    FBlockCommand = std::make_unique<TBlockCommand>(nDMConexao().PegarTipoCon());
    ImportarArquivosIBPT();

    TnTransacao transacao(nDMConexao());
    for (int tentativa = 1;; ++tentativa) {
        TnSavepoint ponto(nDMConexao());
        try {
            GravarComandos();
            ponto.Release();
            break;
        } catch (const EnKeyClash &) {
            // Another import took the same sequence numbers first: undo this writing and take fresh ones.
            if (tentativa == kTentativas)
                throw;
        }
    }
    transacao.Commit();

    if (FCountReg != 0)
        MsgTree(tmSucesso, QString::number(FCountReg) + L(" registro(s) importado(s)!"));
    else
        MsgTree(tmAviso, L("Nenhum registro encontrado para inserir ou atualizar."));
}

void TKalvoDPAtualizarIndiceIBPTLeiTransp::LerParametros()
{
    FTipoLocal = Param(kTipoLocal).GetAsIntegerDef(0) == 1 ? loVariosArquivos : loArquivoUnico;
    FProcessamento = Param(kProcessamento).GetAsIntegerDef(0) == 1 ? poAtualizarQdoExiste : poNaoImportados;
    MontarListaArquivos();
}

void TKalvoDPAtualizarIndiceIBPTLeiTransp::MontarListaArquivos()
{
    FListaArquivo.clear();
    QString alias;
    if (FTipoLocal != loArquivoUnico) {
        alias = kDiretorio;
        const QString dir = Param(kDiretorio).GetAsString().trimmed();
        const QFileInfo info(dir);
        if (dir.isEmpty() || !info.isDir())
            throw EnField(kDiretorio, L("O diretório informado não existe, verifique!"));
        for (const QFileInfo &f : QDir(dir).entryInfoList({L("*.csv")}, QDir::Files | QDir::Readable))
            FListaArquivo.append(f.absoluteFilePath());
        if (FListaArquivo.isEmpty())
            throw EnField(kDiretorio,
                          L("Nenhum arquivo com extensão .csv foi localizado no diretório informado, verifique!"));
        std::sort(FListaArquivo.begin(), FListaArquivo.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    } else {
        alias = kCaminhoArquivo;
        const QString arquivo = Param(kCaminhoArquivo).GetAsString().trimmed();
        const QFileInfo info(arquivo);
        if (arquivo.isEmpty() || !info.isFile())
            throw EnField(kCaminhoArquivo, L("O arquivo informado não existe, verifique!"));
        if (info.suffix().toUpper() != L("CSV"))
            throw EnField(kCaminhoArquivo, L("Arquivo selecionado é inválido, selecione um arquivo com extensão .csv"));
        FListaArquivo.append(info.absoluteFilePath());
    }
    // The state comes from the file name only: a file whose name does not carry one cannot be placed.
    for (const QString &arquivo : std::as_const(FListaArquivo))
        if (nLeituraIBPT::SiglaEstadoDoArquivo(arquivo).isEmpty())
            throw EnField(alias, L("O nome do arquivo \"%1\" não traz a sigla de um estado nos caracteres 13 e 14 "
                                   "(como em \"TabelaIBPTaxSP24.1.A.csv\"), verifique!")
                                     .arg(QFileInfo(arquivo).fileName()));
}

void TKalvoDPAtualizarIndiceIBPTLeiTransp::ImportarArquivosIBPT()
{
    Progresso().MostrarMultiplo();
    Progresso().ConfigurarProgressoTotal(0, int(FListaArquivo.size()) + 1);
    FServicos.clear();
    FServicoDuplicado.clear();
    {
        Nutildb::TnSQLResult servicos = Nutildb::AbrirSQL(
            L("select CODIGOSERVICOIBPT, DESCRSERVICOIBPT from LEITRANSPSERVICO order by CODIGOSERVICOIBPT"));
        TnField *codigo = servicos->FieldByName(L("CODIGOSERVICOIBPT"));
        TnField *descricao = servicos->FieldByName(L("DESCRSERVICOIBPT"));
        QHash<QString, int> contagem;
        for (servicos->First(); !servicos->Eof(); servicos->Next()) {
            const QString d = Normalizar(descricao->AsString());
            FServicos.insert(codigo->AsInteger(), d);
            ++contagem[d];
        }
        for (auto it = contagem.cbegin(); it != contagem.cend(); ++it)
            if (it.value() > 1)
                FServicoDuplicado.append(it.key());
        std::sort(FServicoDuplicado.begin(), FServicoDuplicado.end());
    }
    for (const QString &arquivo : std::as_const(FListaArquivo)) {
        Progresso().IncProgressoTotal();
        Progresso().SetTextoTotal(L("Processando arquivo ") + arquivo);
        ImportarArquivo(arquivo);
        ListarServicosDuplicados();
    }
    Progresso().Esconder();
}

void TKalvoDPAtualizarIndiceIBPTLeiTransp::ImportarArquivo(const QString &arquivo)
{
    const QString nome = QFileInfo(arquivo).fileName();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EnException(L("Não foi possível abrir o arquivo \"%1\": %2").arg(arquivo, f.errorString()));
    TnCsvReader leitor(nDecodificarArquivoTexto(f.readAll()));
    f.close();
    Progresso().ConfigurarProgressoParcial(0, leitor.TotalLinhas(), nome);

    FSiglaEstado = nLeituraIBPT::SiglaEstadoDoArquivo(arquivo);
    FAliquotaUF.clear();
    QStringList linha;
    bool cabecalho = true;
    bool primeira = true;
    int lidas = 0;
    for (;;) {
        try {
            if (!leitor.LerLinha(linha))
                break;
        } catch (const EnException &e) {
            throw EnException(L("Arquivo \"%1\": %2").arg(nome, e.Message()));
        }
        if (++lidas % 100 == 0)
            Progresso().SetProgressoParcial(leitor.Linha());
        // Blank lines (a last line break doubled, say) carry nothing.
        if (linha.size() == 1 && linha.first().trimmed().isEmpty())
            continue;
        if (cabecalho) {
            if (linha.size() < kCamposMinimos)
                Recusar(arquivo, leitor.Linha(),
                        L("o arquivo não está no formato das tabelas do IBPT (o cabeçalho tem %1 campo(s) "
                          "separados por \";\", são esperados ao menos %2).")
                            .arg(linha.size())
                            .arg(int(kCamposMinimos)));
            cabecalho = false;
            continue;
        }
        if (linha.size() < kCamposMinimos)
            Recusar(
                arquivo, leitor.Linha(),
                L("a linha tem %1 campo(s), são esperados ao menos %2.").arg(linha.size()).arg(int(kCamposMinimos)));
        // Every row carries the table's period: each is read, and all must be the first row's.
        const std::optional<QDate> inicio = nLeituraIBPT::LerData(linha[fVigenciaInicio]);
        if (!inicio)
            Recusar(arquivo, leitor.Linha(),
                    L("o início da vigência \"%1\" não é uma data (dd/mm/aaaa).").arg(linha[fVigenciaInicio]));
        const std::optional<QDate> fim = nLeituraIBPT::LerData(linha[fVigenciaFim]);
        if (!fim)
            Recusar(arquivo, leitor.Linha(),
                    L("o fim da vigência \"%1\" não é uma data (dd/mm/aaaa).").arg(linha[fVigenciaFim]));
        if (*fim < *inicio)
            Recusar(arquivo, leitor.Linha(),
                    L("o fim da vigência %1 é anterior ao início %2.")
                        .arg(fim->toString(L("dd/MM/yyyy")), inicio->toString(L("dd/MM/yyyy"))));
        if (primeira) {
            primeira = false;
            FDataInicial = *inicio;
            FDataFinal = *fim;
            AbrirAliquotasUF();
        } else if (*inicio != FDataInicial || *fim != FDataFinal) {
            Recusar(arquivo, leitor.Linha(),
                    L("a vigência %1 a %2 difere da vigência %3 a %4 das linhas anteriores; uma tabela tem uma só "
                      "vigência.")
                        .arg(inicio->toString(L("dd/MM/yyyy")), fim->toString(L("dd/MM/yyyy")),
                             FDataInicial.toString(L("dd/MM/yyyy")), FDataFinal.toString(L("dd/MM/yyyy"))));
        }
        ProcessarLinhaIBPT(linha, arquivo, leitor.Linha());
    }
    if (cabecalho)
        throw EnException(L("O arquivo \"%1\" está vazio.").arg(nome));
    Progresso().SetProgressoParcial(leitor.TotalLinhas());
    FAliquotaUF.clear();
}

void TKalvoDPAtualizarIndiceIBPTLeiTransp::AbrirAliquotasUF()
{
    Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(
        L("select CODIGOSERVICOIBPT, SEQALIQUOTA from LEITRANSPSERVICOALIQUOTA where SIGLAESTADO = ? and "
          "DATAINICIALALIQUOTA = ? and DATAFINALALIQUOTA = ? order by CODIGOSERVICOIBPT, SEQALIQUOTA"),
        {FSiglaEstado, FDataInicial, FDataFinal});
    TnField *codigo = ds->FieldByName(L("CODIGOSERVICOIBPT"));
    TnField *seq = ds->FieldByName(L("SEQALIQUOTA"));
    for (ds->First(); !ds->Eof(); ds->Next())
        if (!FAliquotaUF.contains(codigo->AsInteger()))
            FAliquotaUF.insert(codigo->AsInteger(), seq->AsInteger());
}

void TKalvoDPAtualizarIndiceIBPTLeiTransp::ProcessarLinhaIBPT(const QStringList &linha, const QString &arquivo,
                                                              int numeroLinha)
{
    const std::optional<int> tipo = nLeituraIBPT::LerInteiro(linha[fTipo]);
    if (!tipo)
        Recusar(arquivo, numeroLinha, L("o tipo \"%1\" não é um número.").arg(linha[fTipo]));
    if (*tipo != 1)
        return;
    const std::optional<int> codigo = nLeituraIBPT::LerInteiro(linha[fCodigo]);
    if (!codigo)
        Recusar(arquivo, numeroLinha, L("o código \"%1\" não é um número.").arg(linha[fCodigo]));

    Decimal aliquotas[4];
    const int campos[4] = {fFederal, fExportImport, fEstadual, fMunicipal};
    const char *const nomes[4] = {"federal", "de importação", "estadual", "municipal"};
    for (int i = 0; i < 4; ++i) {
        const std::optional<Decimal> v = nLeituraIBPT::LerAliquota(linha[campos[i]]);
        if (!v)
            Recusar(arquivo, numeroLinha,
                    L("a alíquota %1 \"%2\" não é um número.").arg(L(nomes[i]), linha[campos[i]]));
        if (*v < Decimal(0) || *v > Decimal(100))
            Recusar(arquivo, numeroLinha,
                    L("a alíquota %1 \"%2\" está fora de 0 a 100%.").arg(L(nomes[i]), linha[campos[i]].trimmed()));
        aliquotas[i] = *v;
    }
    const QString descricao = linha[fDescricao].trimmed();
    const QString chave = linha[fChave];
    const QString fonte = linha[fFonte];
    for (const auto &[texto, nome] : {std::pair{&descricao, "A descrição"}, {&chave, "A chave"}, {&fonte, "A fonte"}}) {
        const QString problema = nValor::ProblemaControle(*texto, L(nome), true);
        if (!problema.isEmpty())
            Recusar(arquivo, numeroLinha, problema);
    }
    if (descricao.size() > kTamDescricao)
        Recusar(arquivo, numeroLinha, L("a descrição tem mais de %1 caracteres.").arg(kTamDescricao));
    if (chave.size() > kTamChave)
        Recusar(arquivo, numeroLinha, L("a chave \"%1\" tem mais de %2 caracteres.").arg(chave).arg(kTamChave));
    if (fonte.size() > kTamFonte)
        Recusar(arquivo, numeroLinha, L("a fonte \"%1\" tem mais de %2 caracteres.").arg(fonte).arg(kTamFonte));

    const auto guardada = FAliquotaUF.constFind(*codigo);
    if (guardada != FAliquotaUF.cend()) {
        if (FProcessamento == poAtualizarQdoExiste) {
            FBlockCommand->Add(kAtualizarAliquota,
                               {Dec(aliquotas[0]), Dec(aliquotas[1]), Dec(aliquotas[2]), Dec(aliquotas[3]), chave,
                                fonte, *codigo, FSiglaEstado, guardada.value()});
            ++FCountReg;
        }
        return;
    }
    if (!FServicos.contains(*codigo)) {
        FBlockCommand->Add(kInserirServico, {*codigo, descricao, *tipo, *codigo});
        ++FCountReg;
        const QString normalizada = Normalizar(descricao);
        FServicos.insert(*codigo, normalizada);
        FServicoDuplicado.append(normalizada);
    }
    FBlockCommand->Add(kInserirAliquota,
                       {*codigo, FSiglaEstado, *codigo, FSiglaEstado, FDataInicial, FDataFinal, Dec(aliquotas[0]),
                        Dec(aliquotas[1]), Dec(aliquotas[2]), Dec(aliquotas[3]), chave, fonte});
    ++FCountReg;
}

void TKalvoDPAtualizarIndiceIBPTLeiTransp::ListarServicosDuplicados()
{
    Progresso().SetTextoTotal(L("Listando Serviços Duplicados..."));
    if (FServicoDuplicado.isEmpty())
        return;
    QHash<QString, QList<int>> codigos;
    for (auto it = FServicos.cbegin(); it != FServicos.cend(); ++it)
        codigos[it.value()].append(it.key());
    TnMsgTreeNode *grupo = nullptr;
    for (const QString &descricao : std::as_const(FServicoDuplicado)) {
        QList<int> lista = codigos.value(descricao);
        if (lista.size() < 2)
            continue;
        std::sort(lista.begin(), lista.end());
        QStringList textos;
        for (int c : lista)
            textos.append(QString::number(c));
        if (!grupo)
            grupo = MsgTree(tmGrupo, L("Foram encontrados serviços duplicados, verifique!"));
        MsgTree(tmAviso, descricao + L(" - ") + textos.join(L(", ")), grupo);
    }
}

void TKalvoDPAtualizarIndiceIBPTLeiTransp::GravarComandos()
{
    const QList<TBlockCommand::TnComando> &comandos = FBlockCommand->Commands();
    Progresso().MostrarSimples();
    Progresso().ConfigurarProgressoTotal(0, int(comandos.size()), L("Gravando informações no banco de dados..."));
    struct Esconder {
        TnFraProgresso &p;
        ~Esconder() { p.Esconder(); }
    } esconder{Progresso()};
    // One prepared statement per text: the queue holds three texts for thousands of rows.
    QHash<QString, std::shared_ptr<TnSQLDataSet>> preparados;
    int feitos = 0;
    for (const TBlockCommand::TnComando &c : comandos) {
        if (++feitos % 100 == 0)
            Progresso().SetProgressoTotal(feitos);
        if (c.sql.trimmed().isEmpty())
            continue;
        std::shared_ptr<TnSQLDataSet> &st = preparados[c.sql];
        if (!st)
            st = std::make_shared<TnSQLDataSet>(c.sql, &nDMConexao());
        st->ExecSQL(c.params);
    }
    Progresso().SetProgressoTotal(int(comandos.size()));
}
