// The standard job registrations, written after each conversion of the database.
#include "framework/ui/JobCadastro.h"

#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"

namespace
{

// clang-format off
TnTableDeclarer declJobCadastro([] {
    return TnTableDef("JOBCADASTRO")
        .Integer("CODIGOJOB", true)
        .String("NOME", 80, true)
        .String("CLASSE", 100, true)
        .Memo("PARAMETROS")
        .Integer("INTERVALOMINUTOS", true).Default("60")
        .SmallInt("ATIVO", true).Default("0")
        .SmallInt("PADRAO", true).Default("0")
        .Key({"CODIGOJOB"});
});
// clang-format on

} // namespace

QList<TnJobCadastroPadrao> TnInserirOuAtualizarJobCadastroPadrao::JobsPadrao()
{
    return {
        {1, QStringLiteral("Consultar lotes de NFS-e enviados"), QStringLiteral("TnJobConsultarLoteNFSe"), QString(),
         30},
        {2, QStringLiteral("Enviar cobranças por e-mail"), QStringLiteral("TnJobEnviarCobrancaEmail"), QString(), 60},
        {3, QStringLiteral("Baixar retornos bancários"), QStringLiteral("TnJobBaixarRetornoBancario"), QString(), 120},
        {4, QStringLiteral("Limpar arquivos temporários"), QStringLiteral("TnJobLimparTemporarios"),
         QStringLiteral("pDiasManter=30"), 1440},
    };
}

void TnInserirOuAtualizarJobCadastroPadrao::Executar(QObject *)
{
    TnDMConexao &con = nDMConexao();
    TnTransacao tr(con);
    for (const TnJobCadastroPadrao &j : JobsPadrao()) {
        if (nDMSQLDataSet::PegarTemRegistro(QStringLiteral("JOBCADASTRO"), QStringLiteral("CODIGOJOB = ?"), {j.codigo}))
            Nutildb::ExecutarSQLDireto(
                QStringLiteral("update JOBCADASTRO set NOME = ?, CLASSE = ?, PARAMETROS = ?, PADRAO = 1 "
                               "where CODIGOJOB = ?"),
                {j.nome, j.classe, j.parametros, j.codigo});
        else
            Nutildb::ExecutarSQLDireto(
                QStringLiteral("insert into JOBCADASTRO (CODIGOJOB, NOME, CLASSE, PARAMETROS, INTERVALOMINUTOS, "
                               "ATIVO, PADRAO) values (?, ?, ?, ?, ?, 0, 1)"),
                {j.codigo, j.nome, j.classe, j.parametros, j.intervaloMinutos});
    }
    tr.Commit();
}
